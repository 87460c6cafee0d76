#pragma once
// What the level controller needs of a level layout object: its parking countdown and the
// place where the bus starts. The layout's own component answers when it is there; a layout
// without one starts the bus at its child "SpawnPoint" and gives the default 120 s.
namespace bd {

class GameObject;

namespace LevelLayout {

constexpr float kDefaultParkingDuration = 120;

float parkingDuration(GameObject* layout);
GameObject* spawnPoint(GameObject* layout);

}  // namespace LevelLayout
}  // namespace bd

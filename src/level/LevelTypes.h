#pragma once
// Scene-data names of the level controller's components.
namespace bd {
void registerLevelTypes();
}

#pragma once
// Registers the physics components under their scene-data names.

namespace bd {

void registerPhysicsTypes();

}  // namespace bd

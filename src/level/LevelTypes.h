#pragma once
// Scene-data names of the level controller's components, and the scene check's rule for level
// scenes.
#include <string>

#include "platform/scene/SceneProblem.h"

namespace bd {
class World;
void registerLevelTypes();
void checkLevelScene(const World& world, const std::string& file, SceneProblems& problems);
}  // namespace bd

#pragma once
// What the player sees when a scene file is refused: a plain screen that names the file, the
// place and the reason of each fault, so the game never shows a blank window or crashes.
#include "platform/scene/SceneProblem.h"

namespace bd {

class World;

class ErrorScreen {
public:
    // Builds the screen in the (empty) world; the first faults are listed, the rest counted.
    static void show(World& world, const std::string& sceneName, const SceneProblems& problems);
    static constexpr int kMaxLines = 12;
};

}  // namespace bd

#pragma once
// The game's scenes in build order, read from data/scenes.json:
//   {"startup": "Startup", "scenes": ["Startup", "BusSelect", "LevelMenu", ...]}
// A scene's build index is its place in that list; its file is data/scenes/NAME.json.
#include <string>
#include <vector>

#include "platform/scene/SceneProblem.h"

namespace bd {

class SceneList {
public:
    std::string startup;
    std::vector<std::string> scenes;

    static SceneList read(SceneProblems& problems);
    int indexOf(const std::string& name) const;  // -1 when absent
    static std::string fileOf(const std::string& name);
};

}  // namespace bd

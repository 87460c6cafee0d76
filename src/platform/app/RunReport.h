#pragma once
// The one JSON line a run prints at exit with --report. The scene name and the game time come
// from the engine; the level's values come from the game through a filler it installs, and
// stay null where the scene has no level.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace bd {

class World;

class RunReport {
public:
    using Filler = std::function<void(nlohmann::ordered_json& report)>;
    static void setFiller(Filler filler);
    static nlohmann::ordered_json build(World& world, const std::string& sceneName);
};

}  // namespace bd

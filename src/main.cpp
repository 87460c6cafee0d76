// busdriver: the city-bus driving game.
#include <iostream>
#include <string>
#include <vector>

#include "platform/app/GameApp.h"
#ifdef BD_WITH_GAME
#include "game/GameTypes.h"
#include "level/LevelBriefing.h"
#include "level/LevelLaunch.h"
#include "level/LevelTypes.h"
#include "objectives/ObjectiveTypes.h"
#include "platform/scene/SceneManager.h"
#include "tools/DriverBot.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bd::ParsedCommandLine parsed = bd::CommandLine::parse(args);
    if (!parsed.error.empty()) {
        std::cerr << "busdriver: " << parsed.error << "\n";
        return 2;
    }
    bd::GameHooks hooks;
#ifdef BD_WITH_GAME
    if (std::string why = bd::LevelLaunch::refusal(parsed.options.level, parsed.options.bus);
        !why.empty()) {
        std::cerr << "busdriver: " << why << "\n";
        return 2;
    }
    // A player at the window is briefed on each level.
    bd::LevelBriefing::setEnabled(bd::LevelBriefing::forRun(parsed.options));
    hooks.registerTypes = [] {
        bd::registerGameTypes();
        // Level scenes, stops and trigger zones have rules of their own that the scene check
        // applies.
        bd::SceneManager::addCheckRule(bd::checkLevelScene);
        bd::SceneManager::addCheckRule(bd::checkObjectiveScene);
    };
    // --level and --bus choose the level and the bus as the menus would have.
    hooks.firstScene = [](const bd::Options& o) -> std::string {
        if (o.level < 1 && o.bus < 0) return {};
        std::string scene = bd::LevelLaunch::apply(o.level, o.bus);
        return o.level >= 1 ? scene : std::string();
    };
    // --autopilot puts the driver bot into every scene, where it drives whenever a level runs.
    hooks.sceneLoaded = [](const bd::Options& o, const std::string&) {
        if (!o.autopilot.empty()) bd::DriverBot::enable(o.autopilot);
    };
#endif
    bd::GameApp app(parsed.options, hooks);
    return app.run();
}

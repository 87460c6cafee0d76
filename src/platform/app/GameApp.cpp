#include "platform/app/GameApp.h"

#include <cstdio>
#include <iostream>

#include "platform/app/Application.h"
#include "platform/app/RunReport.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SaveStore.h"

namespace bd {

GameApp::GameApp(Options options, std::function<void()> registerTypes)
    : options_(std::move(options)), registerTypes_(std::move(registerTypes)) {}

int GameApp::run() {
    if (options_.help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    if (registerTypes_) registerTypes_();
    if (!options_.checkScene.empty()) return checkScenes();

    Random::setSeed(options_.seed);
    SaveStore::openInstance(options_.dataDir.empty() ? SaveStore::defaultDataDir()
                                                     : options_.dataDir);
    World world;
    if (!loadFirstScene(world)) {
        if (options_.report) printReport(world);
        return 1;
    }
    int status = runHeadless(world);
    if (options_.report) printReport(world);
    return status;
}

bool GameApp::loadFirstScene(World& world) {
    SceneManager& scenes = world.service<SceneManager>();
    std::string first = options_.scene.empty() ? scenes.list().startup : options_.scene;
    if (first.empty()) {
        std::cerr << "busdriver: there is no start-up scene in the scene list\n";
        return false;
    }
    if (!scenes.loadNow(first)) {
        std::cerr << "busdriver: the scene \"" << first << "\" was refused:\n";
        for (const SceneProblem& p : scenes.problems()) std::cerr << "  " << p.text() << "\n";
        return false;
    }
    return true;
}

int GameApp::runHeadless(World& world) {
    const double limit = options_.maxSeconds;
    // A paused game stops game time; the run still ends after this much real frame time.
    const double frameLimit = limit >= 0 ? limit * 4 + 60 : -1;
    while (!Application::quitRequested()) {
        if (limit >= 0 && world.time().time + 1e-9 >= limit) break;
        if (frameLimit >= 0 && world.time().unscaledTime >= frameLimit) break;
        world.runFrame(kHeadlessFrameTime);
    }
    return 0;
}

int GameApp::checkScenes() {
    World world;
    SceneManager& scenes = world.service<SceneManager>();
    std::vector<std::string> names;
    if (options_.checkScene == "all") {
        names = scenes.list().scenes;
    } else {
        names.push_back(options_.checkScene);
    }
    int faults = 0;
    for (const std::string& name : names) {
        SceneProblems problems = SceneManager::check(name);
        if (problems.empty()) {
            std::cout << name << ": ok\n";
            continue;
        }
        faults += static_cast<int>(problems.size());
        for (const SceneProblem& p : problems) std::cout << p.text() << "\n";
    }
    if (faults > 0) std::cout << faults << " problem" << (faults == 1 ? "" : "s") << " found\n";
    return faults > 0 ? 1 : 0;
}

void GameApp::printReport(World& world) {
    std::string scene = world.service<SceneManager>().name();
    std::cout << RunReport::build(world, scene).dump() << std::endl;
}

}  // namespace bd

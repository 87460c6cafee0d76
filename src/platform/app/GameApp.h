#pragma once
// The game as a program: reads the command line's options, opens the save store, registers
// the component types, loads the first scene and runs frames until the run ends. Headless runs
// advance a fixed frame time, so the same seed and input give the same run.
#include <functional>
#include <string>

#include "platform/app/CommandLine.h"

namespace bd {

class World;
class FrameTimes;

// What the game adds to the engine's program.
struct GameHooks {
    // Registers every game component type that scene files may name.
    std::function<void()> registerTypes;
    // The first scene for these options (they may name a level and a bus); empty: the
    // start-up scene. Without a hook, --scene alone chooses.
    std::function<std::string(const Options&)> firstScene;
    // Called after each scene is built (a driver bot joins the level here).
    std::function<void(const Options&, const std::string& scene)> sceneLoaded;
};

class GameApp {
public:
    GameApp(Options options, GameHooks hooks);

    int run();  // the process exit status

    static constexpr double kHeadlessFrameTime = 1.0 / 60.0;

private:
    int checkScenes();
    void startServices(World& world);
    bool loadFirstScene(World& world);
    int runHeadless(World& world);
    int runWindowed(World& world);
    bool runEnded(const World& world) const;
    // Draws the screen of `width` x `height` at `scale` times its resolution and writes it.
    bool takeScreenshot(World& world, const std::string& file, int width, int height,
                        int scale = 1);
    // The report line; a windowed run adds its frame times.
    void printReport(World& world, const FrameTimes* frames);

    Options options_;
    GameHooks hooks_;
    bool sceneLoaded_ = false;  // a scene was built since the loop last looked
};

}  // namespace bd

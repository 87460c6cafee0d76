#pragma once
// The game as a program: reads the command line's options, opens the save store, registers
// the component types, loads the first scene and runs frames until the run ends. Headless runs
// advance a fixed frame time, so the same seed and input give the same run.
#include <functional>
#include <string>

#include "platform/app/CommandLine.h"

namespace bd {

class World;

class GameApp {
public:
    // `registerTypes` registers every component type that scene files may name.
    GameApp(Options options, std::function<void()> registerTypes);

    int run();  // the process exit status

    static constexpr double kHeadlessFrameTime = 1.0 / 60.0;

private:
    int checkScenes();
    int runHeadless(World& world);
    bool loadFirstScene(World& world);
    void printReport(World& world);

    Options options_;
    std::function<void()> registerTypes_;
};

}  // namespace bd

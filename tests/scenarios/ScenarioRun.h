#pragma once
// Whole runs of the game in the real city, each in a child process of its own (the save store
// is one per process, as in the program): the same start as the program's headless run (the game's
// types, the save store in a given folder, the engine's services, the level's scene chosen from
// --level), the driver bot for --autopilot, then frames of 1/60 s until the run's game time is over
// or the level has ended. The result is the run report line the program prints with --report.
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace bd {
class GameObject;
class WheelDrive;
class World;
}  // namespace bd

namespace bd::scenario {

// Figures a test's hooks note down in the run's process, handed back with its result.
using Notes = std::map<std::string, double>;

struct RunOptions {
    int level = 1;
    int bus = 0;
    std::string autopilot;  // "park", "stops" or empty
    double maxSeconds = 240;
    std::string dataDir;  // a fresh folder when empty
    std::uint64_t seed = 1;
    // Called once the level runs (state Running), and every frame after it.
    std::function<void(World&)> onRunning;
    std::function<void(World&, Notes&)> everyFrame;
    bool stopWhenEnded = true;  // stop once the level is completed or failed
    // Checked after every frame once the level runs: the run ends as soon as it returns true.
    std::function<bool()> stopWhen;
    // Called once the save store is open, before the scene loads (stored progress to start
    // from).
    std::function<void()> beforeStart;
    // Int keys of the save store read back when the run ends.
    std::vector<std::string> readKeys;
};

struct RunResult {
    nlohmann::ordered_json report;
    std::string botStatus;
    std::string failText;               // what the failed window says, empty when it is not shown
    std::map<std::string, int> stored;  // the readKeys at the end of the run
    Notes notes;                        // what the hooks noted
    std::string error;                  // a run that could not be made
    double wallSeconds = 0;
};

// The level's bus, or null before the level has one.
WheelDrive* levelBus();

// The bus stands at its spawn point; a test's obstacles belong to the level's layout.
GameObject* addLayoutObstacle(World& world, const Vec3& position, const Vec3& size, float mass);

// A fresh, empty folder for one run's save store.
std::string freshDataDir(const std::string& tag);

RunResult runLevel(const RunOptions& options);
// Several runs at once, one child process each; the results in the order of the options.
std::vector<RunResult> runLevels(const std::vector<RunOptions>& options);

// The game's types registered and the data folder set, as at the program's start.
void prepare();

}  // namespace bd::scenario

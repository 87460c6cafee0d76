// The walkers of the real first city over whole runs: they keep to the pavements and the
// crossings, step onto a crossing only while its walk signal is on, never overlap, no traffic
// car drives through one and none appears where the camera looks.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include "platform/store/SaveStore.h"
#include "scenarios/ScenarioRun.h"
#include "scenarios/WalkerWatch.h"

namespace bd::scenario {
namespace {

RunOptions walkersRun(int density, double seconds, std::string autopilot = "") {
    RunOptions o;
    o.maxSeconds = seconds;
    o.stopWhenEnded = false;
    o.autopilot = std::move(autopilot);
    o.beforeStart = [density] { SaveStore::instance().setInt("TrafficDensity", density); };
    auto watch = std::make_shared<WalkerWatch>();
    o.everyFrame = [watch](World& world, Notes& notes) { watch->check(world, notes); };
    return o;
}

void expectOrderlyWalkers(const RunResult& r) {
    ASSERT_TRUE(r.error.empty()) << r.error;
    const Notes& n = r.notes;
    EXPECT_EQ(n.count("no walkers or traffic"), 0u);
    EXPECT_EQ(n.count("walkers off the walkways"), 0u) << n.at("walkers off the walkways");
    EXPECT_EQ(n.count("crossed without the walk signal"), 0u)
        << n.at("crossed without the walk signal");
    EXPECT_EQ(n.count("overlapping walkers"), 0u) << n.at("overlapping walkers");
    EXPECT_EQ(n.count("cars through walkers"), 0u) << n.at("cars through walkers");
    EXPECT_EQ(n.count("spawned in view"), 0u) << n.at("spawned in view");
}

// Four minutes of the level with the driver bot doing its round of the stops and the usual
// traffic: walkers cross the zebras and the junctions' crossings, and wait at the kerb for
// their signal at the junctions.
TEST(WalkersCity, WalkersCrossOnlyOnTheirSignalAndKeepToThePavements) {
    RunResult r = runLevel(walkersRun(10, 240, "stops"));
    expectOrderlyWalkers(r);
    EXPECT_EQ(r.notes["walkers"], 30) << "the city's crowd is out";
    EXPECT_GE(r.notes["crossings entered"], 20);
    EXPECT_GE(r.notes["junction crossings entered"], 5);
    EXPECT_GT(r.notes["waiting samples"], 0) << "someone waited at a kerb for the signal";
    for (auto& [k, v] : r.notes) std::cout << k << ": " << v << "\n";
}

// Ten minutes of 40 walkers among the traffic at its highest density, on its own.
TEST(WalkersSoak, DISABLED_TenMinutesOf40WalkersAtDensity25) {
    RunOptions o = walkersRun(25, 600);
    o.onRunning = [](World& world) {
        if (WalkerSystem* w = WalkerSystem::find(world)) w->crowd.count = 40;
    };
    RunResult r = runLevel(o);
    expectOrderlyWalkers(r);
    EXPECT_EQ(r.notes["walkers"], 40);
    EXPECT_GE(r.notes["crossings entered"], 50);
    for (auto& [k, v] : r.notes) std::cout << k << ": " << v << "\n";
    std::cout << "wall seconds: " << r.wallSeconds << "\n";
}

}  // namespace
}  // namespace bd::scenario

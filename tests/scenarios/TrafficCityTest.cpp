// The traffic in the real first city: the start-up hand-over, the stored density, and a run of
// a few minutes in which no car gridlocks, leaves the roads or runs into another.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <vector>

#include "level/GameManager.h"
#include "platform/core/World.h"
#include "platform/store/SaveStore.h"
#include "platform/traffic/TrafficSystem.h"
#include "scenarios/ScenarioRun.h"
#include "scenarios/TrafficWatch.h"

namespace bd::scenario {
namespace {

RunOptions trafficRun(int density, double seconds) {
    RunOptions o;
    o.maxSeconds = seconds;
    o.stopWhenEnded = false;
    if (density >= 0)
        o.beforeStart = [density] { SaveStore::instance().setInt("TrafficDensity", density); };
    auto watch = std::make_shared<TrafficWatch>();
    o.everyFrame = [watch](World& world, Notes& notes) { watch->check(world, notes); };
    return o;
}

void expectSmoothTraffic(const RunResult& r) {
    ASSERT_TRUE(r.error.empty()) << r.error;
    const Notes& n = r.notes;
    EXPECT_EQ(n.count("no traffic"), 0u);
    EXPECT_EQ(n.count("cars standing over a minute"), 0u) << n.at("longest still");
    EXPECT_EQ(n.count("cars off the roads"), 0u) << n.at("cars off the roads");
    EXPECT_EQ(n.count("overlapping pairs"), 0u) << n.at("overlapping pairs");
}

// The traffic places its start-up cars at the end of the first frame and then hands the level
// over: the level runs from the second frame, with the cars already on the streets.
TEST(TrafficCity, TheTrafficsHandOverRunsTheLevelFromTheSecondFrame) {
    RunOptions o;
    o.maxSeconds = 0.5;
    o.stopWhenEnded = false;
    o.everyFrame = [](World& world, Notes& notes) {
        if (notes.count("running from frame")) return;
        notes["running from frame"] = double(world.time().frameCount);
        TrafficSystem* t = TrafficSystem::find(world);
        notes["handed over"] = t && t->handedOver();
        notes["cars out"] = t ? t->activeCars() : 0;
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.notes["running from frame"], 2);
    EXPECT_EQ(r.notes["handed over"], 1);
    EXPECT_EQ(r.notes["cars out"], 20) << "two pools of the default ten";
}

// "TrafficDensity" as stored when the level starts: max(1, value) cars in each of the city's
// two pools.
TEST(TrafficCity, TheStoredDensityGivesEachPoolItsCars) {
    const struct {
        int stored;
        int perPool;
    } cases[] = {{0, 1}, {25, 25}, {-3, 1}, {7, 7}};
    std::vector<RunOptions> runs;
    for (const auto& c : cases) {
        RunOptions o;
        o.maxSeconds = 0.2;
        o.stopWhenEnded = false;
        const int stored = c.stored;
        o.beforeStart = [stored] { SaveStore::instance().setInt("TrafficDensity", stored); };
        o.everyFrame = [](World& world, Notes& notes) {
            TrafficSystem* t = TrafficSystem::find(world);
            notes["per pool"] = t ? t->carsPerPool() : -1;
            notes["cars"] = t ? double(t->cars().size()) : -1;
            notes["pools"] = t ? double(t->pools.size()) : -1;
        };
        runs.push_back(o);
    }
    std::vector<RunResult> results = runLevels(runs);
    for (std::size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(cases[i].stored);
        EXPECT_EQ(results[i].notes["pools"], 2);
        EXPECT_EQ(results[i].notes["per pool"], cases[i].perPool);
        EXPECT_EQ(results[i].notes["cars"], 2 * cases[i].perPool);
    }
}

TEST(TrafficCity, ThreeMinutesAtTheDefaultDensityFlowWithoutGridlockOrCrash) {
    RunResult r = runLevel(trafficRun(-1, 180));
    expectSmoothTraffic(r);
    for (auto& [k, v] : r.notes) std::cout << k << ": " << v << "\n";
}

}  // namespace
}  // namespace bd::scenario

namespace bd::scenario {
namespace {

// Ten minutes of game time at the highest density, the bus standing at its spawn point (a
// car-sized obstacle in one lane): no gridlock, no car off the roads, no two cars in one place.
// A CTest entry of its own (traffic_soak).
TEST(TrafficSoak, DISABLED_TenMinutesAtDensity25) {
    RunResult r = runLevel(trafficRun(25, 600));
    expectSmoothTraffic(r);
    EXPECT_EQ(r.notes["cars"], 50);
    EXPECT_GE(r.notes["fewest active"], 40) << "the pools stay out on the streets";
    for (auto& [k, v] : r.notes) std::cout << k << ": " << v << "\n";
    std::cout << "wall seconds: " << r.wallSeconds << "\n";
}

}  // namespace
}  // namespace bd::scenario

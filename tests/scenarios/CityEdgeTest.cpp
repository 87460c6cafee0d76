// The edge of the real city: a wall closes it all round, so a bus held at full gas stays in
// town; and should a bus ever fall below the ground, it is put back at the level's start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSystem.h"
#include "scenarios/ScenarioRun.h"
#include "vehicle/InputManager.h"
#include "vehicle/WheelDrive.h"

namespace bd::scenario {
namespace {

constexpr float kTownEdge = 126;  // the town's wall runs round at this distance from the centre

// Full gas through the pedal's input, the wheel held at `steering`.
void holdGas(float steering) {
    if (!InputManager::ins) return;
    InputManager::ins->gasInputMobile = 1;
    InputManager::ins->steeringInputMobile = steering;
}

// The city's traffic taken off the roads: these runs are about the town's wall, and a car in
// the way would stop the bus short of it (three crashes end the level).
void clearTraffic(World& w) {
    TrafficSystem* traffic = TrafficSystem::find(w);
    if (!traffic) return;
    traffic->setEnabled(false);
    for (const TrafficSystem::Car& c : traffic->cars())
        if (TrafficCar* car = c.car.get()) car->gameObject().setActive(false);
}

struct EdgeCase {
    const char* name;
    int level;
    float steering;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class CityEdge : public ::testing::TestWithParam<EdgeCase> {};

// A minute at full gas from the level's start, straight on or in a slow curve: the bus meets
// the town's wall and stays on the ground inside it.
TEST_P(CityEdge, FullGasForAMinuteStaysInTown) {
    const EdgeCase& c = GetParam();
    RunOptions o;
    o.level = c.level;
    o.maxSeconds = 64;
    o.stopWhenEnded = false;
    o.onRunning = clearTraffic;
    o.everyFrame = [steering = c.steering](World&, Notes& n) {
        WheelDrive* bus = levelBus();
        if (!bus) return;
        holdGas(steering);
        const Vec3 p = bus->gameObject().position();
        n["lowest"] = std::min(n.count("lowest") ? n["lowest"] : 1e9, double(p.y));
        const double far = std::max(std::fabs(p.x), std::fabs(p.z));
        n["farthest"] = std::max(n.count("farthest") ? n["farthest"] : 0.0, far);
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.notes.count("lowest")) << r.report.dump();
    EXPECT_GT(r.notes["lowest"], -0.5) << r.report.dump();
    EXPECT_LT(r.notes["farthest"], kTownEdge) << r.report.dump();
    EXPECT_GT(r.notes["farthest"], 110) << "the bus should have driven up to the town's edge";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, CityEdge,
                         ::testing::Values(EdgeCase{"NorthFromLevelOne", 1, 0},
                                           EdgeCase{"CurvingFromLevelOne", 1, 0.05f},
                                           EdgeCase{"FromLevelEleven", 11, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Dropped beyond the edge of the ground, the bus falls, and is put back where the level
// started it, standing still.
TEST(CityEdge, ABusBelowTheWorldIsPutBackAtTheSpawnPoint) {
    RunOptions o;
    o.maxSeconds = 20;
    o.stopWhenEnded = false;
    o.onRunning = [](World&) {
        WheelDrive* bus = levelBus();
        if (!bus) return;
        bus->gameObject().setPosition({400, 2, 400});
    };
    o.everyFrame = [](World&, Notes& n) {
        GameManager* gm = GameManager::ins;
        WheelDrive* bus = levelBus();
        if (!bus || !gm->parkingLot) return;
        const Vec3 p = bus->gameObject().position();
        n["lowest"] = std::min(n.count("lowest") ? n["lowest"] : 1e9, double(p.y));
        GameObject* spawn = gm->parkingLot->find("SpawnPoint");
        if (!spawn) return;
        n["fromSpawn"] = glm::length(p - spawn->position());
        n["speed"] = glm::length(bus->gameObject().getComponent<Rigidbody>()->velocity());
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.notes.count("fromSpawn")) << r.report.dump();
    EXPECT_LT(r.notes["lowest"], -5) << "the bus should have fallen first";
    EXPECT_LT(r.notes["fromSpawn"], 1.0) << r.report.dump();
    EXPECT_LT(r.notes["speed"], 0.5);
    EXPECT_EQ(r.report["crashes"], 0);
}

}  // namespace
}  // namespace bd::scenario

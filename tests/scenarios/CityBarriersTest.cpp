// The first city's automatic barriers and its airplane in whole runs: the driver bot comes
// in at a car park gate whose booms swing, is let through and parks with no crash, while the
// booms of the other gate keep swinging; and one airplane crosses high over the roofs, not
// before half a minute of the level has passed.
#include <gtest/gtest.h>

#include <algorithm>

#include "level/GameManager.h"
#include "objectives/AIAirplane.h"
#include "objectives/AutoBarrier.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "scenarios/ScenarioRun.h"
#include "tools/DriverBot.h"
#include "vehicle/WheelDrive.h"

namespace bd::scenario {
namespace {

std::string describe(const RunResult& r) {
    return r.report.dump() + " (driver: " + r.botStatus + ")";
}

TEST(CityBarriers, TheBotIsLetInAtTheSwingingGateAndParksWhileTheOtherGateSwingsOn) {
    RunOptions o;
    o.level = 1;  // in at the west gate
    o.autopilot = "park";
    o.everyFrame = [](World& world, Notes& notes) {
        int westStopped = 0, eastStopped = 0;
        for (AutoBarrier* b : world.findObjectsOfType<AutoBarrier>()) {
            const std::string& gate = b->gameObject().parent()->parent()->name;
            const bool west = gate.starts_with("WestGate");
            (west ? westStopped : eastStopped) += b->stopped;
            const std::string key = west ? "west lowest angle" : "east lowest angle";
            if (!notes.count(key)) notes[key] = 360;
            notes[key] = std::min<double>(notes[key], b->angle());
            if (!west)
                notes["east phases seen"] = std::max<double>(notes["east phases seen"], b->dir);
        }
        if (GameManager::isRunning()) {
            notes["west stopped"] = westStopped;
            notes["east stopped"] = eastStopped;
        }
        if (DriverBot* bot = world.findObjectOfType<DriverBot>())
            if (bot->status.starts_with("waiting for a barrier: ")) notes["waited for a boom"] = 1;
        if (WheelDrive* bus = levelBus()) {
            const Vec3 p = bus->gameObject().position();
            if (p.x > 12 && p.x < 88 && p.z > 10 && p.z < 90) notes["in the car park"] = 1;
        }
    };
    RunResult r = runLevel(o);
    ASSERT_EQ(r.report["state"], "LevelCompleted") << describe(r);
    EXPECT_EQ(r.report["crashes"], 0) << describe(r);
    EXPECT_EQ(r.notes["in the car park"], 1);
    EXPECT_EQ(r.notes["waited for a boom"], 1) << "the bot came while the booms were down";
    // The west booms swung up while the bus came and either let it under or stopped at its
    // touch; the east ones, far from the bus, kept their whole cycle going.
    EXPECT_LE(r.notes["west lowest angle"], 300) << describe(r);
    EXPECT_EQ(r.notes["east stopped"], 0);
    EXPECT_LE(r.notes["east lowest angle"], AutoBarrier::kOpenAngle + 0.5);
    EXPECT_EQ(r.notes["east phases seen"], 4);
}

TEST(CityAirplane, OneAirplaneCrossesHighOverTheTownNotBeforeHalfAMinute) {
    RunOptions o;
    o.level = 1;  // the bus stands; the level's countdown runs out after two minutes
    o.maxSeconds = 200;
    o.seed = 3;
    o.everyFrame = [](World& world, Notes& notes) {
        if (!GameManager::isRunning()) return;
        if (!notes.count("running from")) notes["running from"] = Time::time();
        const auto planes = world.findObjectsOfType<AIAirplane>();
        notes["most at once"] = std::max<double>(notes["most at once"], planes.size());
        for (AIAirplane* a : planes) {
            if (!notes.count("first seen")) notes["first seen"] = Time::time();
            if (!notes.count("lowest")) notes["lowest"] = 1e9;
            notes["lowest"] = std::min<double>(notes["lowest"], a->gameObject().position().y);
        }
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.notes.count("first seen")) << describe(r);
    EXPECT_GE(r.notes["first seen"] - r.notes["running from"], 30.0);
    EXPECT_EQ(r.notes["most at once"], 1);
    EXPECT_GE(r.notes["lowest"], 85.0);  // far above every roof and tree
}

}  // namespace
}  // namespace bd::scenario

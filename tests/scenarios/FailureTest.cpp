// The three ways a level 1 run fails in the real city, each shown in the failed window.
#include <gtest/gtest.h>

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/SaveStore.h"
#include "scenarios/ScenarioRun.h"
#include "vehicle/InputManager.h"

namespace bd::scenario {
namespace {

// Full gas straight ahead through the input record, as the pedal would give it.
void holdGas(World&, Notes&) {
    if (InputManager::ins) {
        InputManager::ins->gasInputMobile = 1;
        InputManager::ins->steeringInputMobile = 0;
    }
}

constexpr float kNearlyEmpty = 0.03f;  // of a full tank: under a minute of driving

struct FailureCase {
    const char* name;
    std::function<void(RunOptions&)> setup;
    int failReason;
    const char* text;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(LevelFailure, EndsWithTheReason) {
    const FailureCase& c = GetParam();
    RunOptions o;
    o.maxSeconds = 200;
    c.setup(o);
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_EQ(r.report["state"], "LevelFailed") << r.report.dump() << " " << r.botStatus;
    EXPECT_EQ(r.report["failReason"], c.failReason);
    EXPECT_EQ(r.failText, c.text);
    EXPECT_EQ(r.report["earnedCoins"], 0);
    EXPECT_EQ(r.report["coins"], 0) << "a failed level pays nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, LevelFailure,
    ::testing::Values(
        // Nobody drives: the parking countdown of 120 s runs out.
        FailureCase{"Countdown", [](RunOptions&) {}, 1, "No time left"},
        // Three loose crates of the layout in the bus's lane, hit at speed one after another.
        FailureCase{"ThreeCrashes",
                    [](RunOptions& o) {
                        o.onRunning = [](World& w) {
                            // The crates alone in the lane: no traffic in this city.
                            if (GameObject* traffic = w.find("Traffic")) traffic->setActive(false);
                            for (float z : {-62.0f, -42.0f, -22.0f})
                                addLayoutObstacle(w, {2.5f, 0.8f, z}, {2, 1.4f, 0.6f}, 60);
                        };
                        o.everyFrame = holdGas;
                    },
                    2, "Crashed"},
        // Almost nothing in the tank: the bot drives toward its bay and runs dry on the way.
        FailureCase{"OutOfFuel",
                    [](RunOptions& o) {
                        o.beforeStart = [] {
                            SaveStore::instance().setFloat("Fuel_Bus0", kNearlyEmpty);
                            SaveStore::instance().save();
                        };
                        o.autopilot = "park";
                    },
                    4, "Out of Fuel"}),
    [](const ::testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace bd::scenario

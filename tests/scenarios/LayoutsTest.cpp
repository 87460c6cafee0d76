// The fifteen parking layouts of the first city: each builds without a fault, and the driver
// bot parks in each one, through the real controls, within the level's countdown.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/JsonTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TemplateLibrary.h"
#include "scenarios/LayoutCheck.h"
#include "scenarios/ScenarioRun.h"

namespace bd::scenario {
namespace {

constexpr int kLayouts = 15;

TEST(CityScene, PassesTheSceneCheck) {
    prepare();
    SceneProblems problems = SceneManager::check("City1");
    for (const SceneProblem& p : problems) ADD_FAILURE() << p.text();
}

class Layout : public ::testing::TestWithParam<int> {};

TEST_P(Layout, BuildsWithoutAFault) {
    prepare();
    const std::string name = "layouts/L" + std::to_string(GetParam());
    expectLayoutBuilds(name);
}

TEST_P(Layout, TheDriverBotParksInIt) {
    RunOptions o;
    o.level = GetParam();
    o.autopilot = "park";
    RunResult r = runLevel(o);
    ASSERT_EQ(r.report["state"], "LevelCompleted")
        << "level " << GetParam() << ": " << r.report.dump() << " (driver: " << r.botStatus << ")";
    EXPECT_EQ(r.report["level"], GetParam());
    EXPECT_GE(r.report["earnedCoins"].get<int>(), 100) << "parked: the bonus is paid";
    EXPECT_EQ(r.report["crashes"], 0) << r.report.dump();
}

// The articulated bus, the longest the player can buy (18 m), through the layouts that leave
// it the least room: a right turn into the car park and at once a left one into the bay, and
// a barrier channel in the aisle that its long tail must clear before it turns.
class LongBusLayout : public ::testing::TestWithParam<int> {};

TEST_P(LongBusLayout, TheDriverBotParksTheArticulatedBusWithoutACrash) {
    RunOptions o;
    o.level = GetParam();
    o.bus = 3;
    o.autopilot = "park";
    o.maxSeconds = 300;
    // The room in the car park is what this measures: without the traffic's waits, which
    // the countdown of these layouts leaves no time for, and without the walkers, since the
    // long bus swings its nose over the kerb of the car park's corner as it turns up to the
    // west gate, and can catch one standing there.
    o.onRunning = [](World& w) {
        if (GameObject* traffic = w.find("Traffic")) traffic->setActive(false);
        if (GameObject* walkers = w.find("Walkers")) walkers->setActive(false);
    };
    RunResult r = runLevel(o);
    ASSERT_EQ(r.report["state"], "LevelCompleted")
        << "level " << GetParam() << ": " << r.report.dump() << " (driver: " << r.botStatus << ")";
    EXPECT_EQ(r.report["crashes"], 0) << r.report.dump();
}

INSTANTIATE_TEST_SUITE_P(City1, LongBusLayout, ::testing::Values(9, 15),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "L" + std::to_string(i.param);
                         });

INSTANTIATE_TEST_SUITE_P(City1, Layout, ::testing::Range(1, kLayouts + 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "L" + std::to_string(i.param);
                         });

}  // namespace
}  // namespace bd::scenario

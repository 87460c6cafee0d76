// The hill town, the third chapter's city: its scene passes the check, each of its fifteen
// parking layouts builds, and the driver bot, through the real controls, climbs from each
// layout's start up the town's slopes, bends and narrow lanes and parks in the bay.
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

constexpr int kFirstLevel = 31;
constexpr int kLastLevel = 45;

std::string levelName(const ::testing::TestParamInfo<int>& i) {
    return "L" + std::to_string(i.param);
}

TEST(HillTown, PassesTheSceneCheck) {
    prepare();
    SceneProblems problems = SceneManager::check("City3");
    for (const SceneProblem& p : problems) ADD_FAILURE() << p.text();
}

class HillTownLayout : public ::testing::TestWithParam<int> {};

TEST_P(HillTownLayout, BuildsWithoutAFault) {
    prepare();
    const std::string name = "layouts/City3/L" + std::to_string(GetParam());
    expectLayoutBuilds(name);
}

TEST_P(HillTownLayout, TheDriverBotClimbsToTheCarParkAndParks) {
    RunOptions o;
    o.level = GetParam();
    o.autopilot = "park";
    o.maxSeconds = 400;
    RunResult r = runLevel(o);
    ASSERT_EQ(r.report["scene"], "City3");
    ASSERT_EQ(r.report["state"], "LevelCompleted")
        << "level " << GetParam() << ": " << r.report.dump() << " (driver: " << r.botStatus << ")";
    EXPECT_EQ(r.report["level"], GetParam()) << "the level keeps its own number";
    EXPECT_GE(r.report["earnedCoins"].get<int>(), 100) << "parked: the bonus is paid";
    EXPECT_EQ(r.report["crashes"], 0) << r.report.dump();
}

INSTANTIATE_TEST_SUITE_P(City3, HillTownLayout, ::testing::Range(kFirstLevel, kLastLevel + 1),
                         levelName);

}  // namespace
}  // namespace bd::scenario

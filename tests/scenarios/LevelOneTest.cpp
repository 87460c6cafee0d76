// Level 1 in the real city, played from start to finish by the driver bot: once by parking in
// the marked bay, once by serving a stop until the coin target (five fares) is met.
#include <gtest/gtest.h>

#include "scenarios/ScenarioRun.h"

namespace bd::scenario {
namespace {

std::string describe(const RunResult& r) {
    return r.report.dump() + " (driver: " + r.botStatus + ")";
}

TEST(LevelOne, ParkingInTheBayCompletesTheLevel) {
    RunOptions o;
    o.autopilot = "park";
    RunResult r = runLevel(o);
    ASSERT_EQ(r.report["state"], "LevelCompleted") << describe(r);
    EXPECT_EQ(r.report["level"], 1);
    EXPECT_EQ(r.report["crashes"], 0) << describe(r);
    EXPECT_EQ(r.report["stars"], 3);
    // The parking bonus, and no fares: the bot keeps out of the stops' zones on its way.
    EXPECT_EQ(r.report["earnedCoins"], 100) << describe(r);
    EXPECT_EQ(r.report["passengersOnBoard"], 0);
    // Results paid: 100 earned + 3 stars x 10, no damage.
    EXPECT_EQ(r.report["coins"], 130) << describe(r);
}

TEST(LevelOne, FiveFaresAtAStopCompleteTheLevel) {
    RunOptions o;
    o.autopilot = "stops";
    RunResult r = runLevel(o);
    ASSERT_EQ(r.report["state"], "LevelCompleted") << describe(r);
    EXPECT_EQ(r.report["passengersOnBoard"], 5) << describe(r);
    EXPECT_EQ(r.report["earnedCoins"], 50);
    EXPECT_EQ(r.report["crashes"], 0);
    EXPECT_EQ(r.report["coins"], 80);  // 50 fares + 3 stars x 10
    // Boarding takes 2 s and 1 s a passenger, then 2 s to the results: well inside a minute.
    EXPECT_LT(r.report["gameTime"].get<double>(), 60.0);
}

}  // namespace
}  // namespace bd::scenario

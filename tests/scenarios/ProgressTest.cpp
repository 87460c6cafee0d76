// What a completed level stores is what the next run starts from.
#include <gtest/gtest.h>

#include "scenarios/ScenarioRun.h"

namespace bd::scenario {
namespace {

TEST(Progress, ASecondRunReadsBackCoinsStarsAndTheUnlock) {
    RunOptions first;
    first.autopilot = "stops";
    first.dataDir = freshDataDir("progress");
    RunResult done = runLevel(first);
    ASSERT_EQ(done.report["state"], "LevelCompleted") << done.report.dump();
    const int coins = done.report["coins"];
    EXPECT_GT(coins, 0);

    // A second run in the same folder, nobody driving, stopped after a few seconds.
    RunOptions second;
    second.dataDir = first.dataDir;
    second.level = 2;
    second.maxSeconds = 3;
    second.readKeys = {"TotalCoins", "LevelStars_L1", "LevelUnlocked_L2", "LevelPlayed_L1"};
    RunResult again = runLevel(second);
    EXPECT_EQ(again.report["state"], "Running");
    EXPECT_EQ(again.report["level"], 2);
    EXPECT_EQ(again.report["coins"], coins);
    EXPECT_EQ(again.report["earnedCoins"], 0);

    EXPECT_EQ(again.stored["TotalCoins"], coins);
    EXPECT_EQ(again.stored["LevelStars_L1"], 3);
    EXPECT_EQ(again.stored["LevelUnlocked_L2"], 1);
    EXPECT_EQ(again.stored["LevelPlayed_L1"], 1);
}

}  // namespace
}  // namespace bd::scenario

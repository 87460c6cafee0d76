// The one rule for values read back from the store, through the game's own table: a value
// outside its range starts the level with the default, sums of coins stop at the int limit,
// and a level number outside 1 to 45 never names a key.
#include <climits>
#include <limits>

#include "LevelFixture.h"

namespace bd::test {
namespace {

class SavedValuesTest : public LevelFixture {
protected:
    void complete() {
        gm->gameState = GameState::LevelCompletedAnimation;
        run(2.1);
        ASSERT_EQ(gm->gameState, GameState::LevelCompleted);
        run(3);
    }
};

class BadFuelTest : public SavedValuesTest, public ::testing::WithParamInterface<float> {};

TEST_P(BadFuelTest, OutOfRangeFuelAndDrawDistanceStartWithTheirDefaults) {
    {
        const float bad = GetParam();
        store().setFloat("Fuel_TestBus", bad);
        store().setFloat("DrawDistance", bad);
        store().save();
        startLevel();
        EXPECT_FLOAT_EQ(dashboard()->fuelTarget, 0.85f);
        EXPECT_FLOAT_EQ(camera->farClipPlane, 300);
        run(1);
        EXPECT_EQ(gm->gameState, GameState::Running);  // not failed for want of fuel
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadFuelTest,
                         ::testing::Values(0.0f, -1.0f, std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity(), 1.5f));

class BadLevelTest : public SavedValuesTest, public ::testing::WithParamInterface<int> {};

TEST_P(BadLevelTest, CoinsNearTheLimitStopThereAndLevelNumbersMakeNoJunkKeys) {
    {
        const int level = GetParam();
        store().setInt("TotalCoins", INT_MAX - 5);
        store().setInt("CurrentLevelIndex", level);
        store().save();
        startLevel();
        EXPECT_EQ(gm->currentLevelIndex, 1);
        gm->earnedCoins = 100;
        complete();
        EXPECT_EQ(store().getInt("TotalCoins", 0), INT_MAX);
        EXPECT_EQ(store().getInt("LevelUnlocked_L2", 0), 1);
        // Neither the stored number nor the one after it names a key, when outside 1 to 46.
        const long long next = static_cast<long long>(level) + 1;
        for (const std::string prefix : {"LevelUnlocked_L", "LevelPlayed_L", "LevelStars_L"}) {
            if (level > 46 || level < 1) {
                EXPECT_FALSE(store().hasKey(prefix + std::to_string(level)));
            }
            if (next > 46 || next < 1) {
                EXPECT_FALSE(store().hasKey(prefix + std::to_string(next)));
                EXPECT_FALSE(store().hasKey(prefix + std::to_string(INT_MIN)));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadLevelTest, ::testing::Values(-6, 0, 46, INT_MAX));

}  // namespace
}  // namespace bd::test

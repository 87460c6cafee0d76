/*
 * Drives a level to completion or failure through the game manager and checks the results window,
 * the animated coin counters and the values written to the store. Tests seed the store before
 * startLevel, then trigger crashes, quests or boarding by calling the manager's handlers directly.
 * Completion is usually forced by setting the game state and running time until the results have
 * settled. Other tests leave the state alone, to check that boarding or a pause holds completion
 * back.
 */
#include "LevelFixture.h"

namespace bd::test {
namespace {

class ResultsTest : public LevelFixture {
protected:
    // Completes the running level and lets the 2 s routine and the counters finish.
    void complete() {
        // Setting the state directly bypasses the coin target, so a test can complete with
        // whatever earnings it chose.
        gm->gameState = GameState::LevelCompletedAnimation;
        run(2.1);
        // A fatal assertion leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_EQ(gm->gameState, GameState::LevelCompleted);
        run(3);  // the counters
    }
};

// The bonus is 10 per remaining star and the damage 20 per crash, with net = earned + bonus -
// damage. Two crashes with 20 earned give 20 + 10 - 40 = -10.
struct EarningsCase {
    int crashes;
    int earned;
    int bonus, damage, net;
};

class EarningsTest : public ResultsTest, public ::testing::WithParamInterface<EarningsCase> {};

TEST_P(EarningsTest, ResultsTablePaysTheNetIntoTheBalance) {
    const EarningsCase& c = GetParam();
    store().setInt("TotalCoins", 500);
    store().setInt("CurrentLevelIndex", 1);
    startLevel();
    // The cases stay below three crashes, because the third one fails the level.
    for (int i = 0; i < c.crashes; ++i) gm->OnBusCrashed();
    gm->earnedCoins = c.earned;
    complete();
    EXPECT_TRUE(shown("LevelEndWindow"));
    EXPECT_EQ(text("LevelEndWindow/Bg/Text"), "Level Completed");
    EXPECT_EQ(text("LevelEndWindow/Bg/SubText"), "Subtotal:");
    EXPECT_EQ(text("LevelEndWindow/Bg/EarnSummary/EarnedText"), std::to_string(c.earned));
    EXPECT_EQ(text("LevelEndWindow/Bg/EarnSummary/DrivingBonusText"), std::to_string(c.bonus));
    EXPECT_EQ(text("LevelEndWindow/Bg/EarnSummary/DamageCostText"), std::to_string(c.damage));
    EXPECT_EQ(text("LevelEndWindow/Bg/SubText/Image/Amount"), std::to_string(c.net));
    EXPECT_EQ(text("LevelEndWindow/Bg/Coins/Text"), std::to_string(500 + c.net));
    // The net may be negative: the two-crash case takes the balance from 500 to 490, and the next
    // level is still unlocked.
    EXPECT_EQ(store().getInt("TotalCoins", 0), 500 + c.net);
    EXPECT_EQ(starsShown("LevelEndWindow/Bg/Stars"), 3 - c.crashes);
    EXPECT_EQ(store().getInt("LevelStars_L1", -1), 3 - c.crashes);
    EXPECT_EQ(store().getInt("LevelUnlocked_L2", 0), 1);
    EXPECT_EQ(store().getInt("LevelPlayed_L1", 0), 1);
    EXPECT_FALSE(shown("AccelerationControlPanel"));
    EXPECT_FALSE(shown("SteeringControlPanel"));
    EXPECT_TRUE(shown("LevelEndWindow/Bg/NextLevelButton"));
}

// One case gains, one loses and one breaks even.
INSTANTIATE_TEST_SUITE_P(Table, EarningsTest,
                         ::testing::Values(EarningsCase{0, 120, 30, 0, 150},
                                           EarningsCase{2, 20, 10, 40, -10},
                                           EarningsCase{1, 0, 20, 20, 0}));

TEST_F(ResultsTest, CompletionStoresTheLevelsFindsAndTheFuel) {
    store().setFloat("Fuel_TestBus", 0.3f);
    startLevel();
    gm->busToUnlock = 2;
    // Finds made while driving are only held by the manager; completion writes them to the store.
    gm->OnSecretFound("OldDepot", "You found the old depot!", 0);
    gm->OnQuestCompleted("Harbour", 0, true);
    gm->OnQuestCompleted("Fountain", 0, false);
    EXPECT_EQ(gm->gameState, GameState::Running);             // level 1's target is not met yet
    EXPECT_EQ(store().getInt("SecretFound_OldDepot", 0), 0);  // nothing before completion
    complete();
    EXPECT_EQ(store().getInt("SecretFound_OldDepot", 0), 1);
    EXPECT_EQ(store().getInt("QuestCompleted_Harbour", 0), 1);
    // The quest reported with false must leave no key at all, which reading with a default of 0
    // could not tell from a stored zero.
    EXPECT_FALSE(store().hasKey("QuestCompleted_Fountain"));
    EXPECT_EQ(store().getInt("VehiclePurchased_2", 0), 1);
    // Completion replaces the 0.3 stored at the start.
    EXPECT_FLOAT_EQ(store().getFloat("Fuel_TestBus", 0), 0.85f);
    EXPECT_FALSE(shown("LevelEndWindow/RewardedButton"));
}

TEST_F(ResultsTest, StarsAreKeptAtTheirBest) {
    // A level marked as played keeps the higher star count, so this run's single star must not
    // replace the stored 3.
    store().setInt("LevelPlayed_L1", 1);
    store().setInt("LevelStars_L1", 3);
    startLevel();
    gm->OnBusCrashed();
    gm->OnBusCrashed();
    complete();
    EXPECT_EQ(starsShown("LevelEndWindow/Bg/Stars"), 1);  // this run's stars are drawn
    EXPECT_EQ(gm->drivingBonus, 10);                      // and paid
    EXPECT_EQ(store().getInt("LevelStars_L1", 0), 3);
}

TEST_F(ResultsTest, FirstCompletionOverwritesOlderStars) {
    // With the level marked as not played, the stored 3 counts for nothing and this run's 2 stars
    // replace it.
    store().setInt("LevelPlayed_L1", 0);
    store().setInt("LevelStars_L1", 3);
    startLevel();
    gm->OnBusCrashed();
    complete();
    EXPECT_EQ(store().getInt("LevelStars_L1", 0), 2);
}

TEST_F(ResultsTest, LastLevelHidesNextButStillUnlocksTheFollowingNumber) {
    store().setInt("CurrentLevelIndex", 2);
    startLevel(2);
    complete();
    EXPECT_FALSE(shown("LevelEndWindow/Bg/NextLevelButton"));
    // The unlock key is written for current level + 1 even though no such level can be offered
    // here.
    EXPECT_EQ(store().getInt("LevelUnlocked_L3", 0), 1);
}

// Each step adds a tenth of the remaining gap, rounded down, plus one: from 0 to 100 it shows 11,
// 20, 29, 37 and so on. The plus one keeps the count moving once the gap is below 10, where the
// tenth rounds to zero.
TEST_F(ResultsTest, CounterClosesATenthOfTheGapPlusOne) {
    startLevel();
    GameObject* o = ui("LevelEndWindow/Bg/Coins/Text");
    Text* t = o->getComponent<Text>();
    std::vector<int> shownValues;
    // The counter steps once at start and then every 0.05 s; sample after each step.
    t->setText("0");
    gm->startRoutine(gm->updateCoinsTextEnumerator(t, 0, 100, false));
    // The routine has already taken its first step when startRoutine returns, so 11 is read before
    // any frame runs.
    shownValues.push_back(std::stoi(t->text));
    for (int i = 0; i < 200 && shownValues.back() < 100; ++i) {
        world.runFrame(0.05);
        const int v = std::stoi(t->text);
        // Frames that change nothing are skipped, so the size of the list equals the number of
        // steps. The 200-frame cap ends the loop if the counter stalls.
        if (v != shownValues.back()) shownValues.push_back(v);
    }
    EXPECT_EQ(shownValues.size(), 27u);
    EXPECT_EQ(shownValues.front(), 11);
    EXPECT_EQ(shownValues.back(), 100);
    for (std::size_t i = 1; i < shownValues.size(); ++i)
        EXPECT_LT(shownValues[i - 1], shownValues[i]);
    // Downward it jumps straight to the end.
    gm->startRoutine(gm->updateCoinsTextEnumerator(t, 100, 40, true));
    // No frame has run since the start, so the jump happens within the first step.
    EXPECT_EQ(t->text, "40");
}

TEST_F(ResultsTest, CounterWithoutAWholeNumberDoesNotStart) {
    startLevel();
    Text* t = ui("TopPanel/Coins/Text")->getComponent<Text>();
    t->setText("many");
    // The counter cannot read a starting number from the label, so the label stays as it is, but
    // the coins are still credited.
    gm->addCoins(10);
    run(1);
    EXPECT_EQ(t->text, "many");
    EXPECT_EQ(gm->earnedCoins, 10);
}

TEST_F(ResultsTest, BoardingCompletesOnlyWhenTheLastPassengerIsIn) {
    startLevel();
    gm->targetCoins = 30;
    gm->OnStartLoadingPassengers(3);
    EXPECT_TRUE(gm->loadingPassengers);
    // Three fares of 10 reach the target of 30, yet the open boarding keeps the level running
    // until OnPassengersLoaded.
    for (int i = 0; i < 3; ++i) gm->addCoins(gm->getPassengerFee());
    EXPECT_EQ(gm->gameState, GameState::Running);
    run(1);
    EXPECT_EQ(text("TopPanel/Coins/Text"), "30");
    gm->OnPassengersLoaded(3);
    EXPECT_FALSE(gm->loadingPassengers);
    EXPECT_EQ(gm->passengersOnBoard, 3);
    EXPECT_EQ(gm->gameState, GameState::LevelCompletedAnimation);
    EXPECT_EQ(countClip("door"), 2);
}

// Boarding that ends while the pause window is open completes the level once the window
// closes, whether the pause came over driving or over refuelling.
class PausedBoardingTest : public LevelFixture, public ::testing::WithParamInterface<GameState> {};

TEST_P(PausedBoardingTest, CompletesOnceThePauseCloses) {
    startLevel();
    gm->targetCoins = 20;
    // The state is set before the pause opens, because closing the window has to cope with
    // whichever state it interrupted.
    gm->gameState = GetParam();
    gm->OnStartLoadingPassengers(2);
    click("TopPanel/PauseButton");
    ASSERT_EQ(gm->gameState, GameState::Paused);
    gm->addCoins(10);
    gm->addCoins(10);
    gm->OnPassengersLoaded(2);
    // Longer than the 2 s completion routine, so a completion started under the pause would show
    // up here.
    run(3);
    EXPECT_EQ(gm->gameState, GameState::Paused);  // nothing ends under the pause window
    click("PauseWindow/Bg/CloseButton");
    EXPECT_EQ(gm->gameState, GameState::LevelCompletedAnimation);
    run(2.1);
    EXPECT_EQ(gm->gameState, GameState::LevelCompleted);
}

// The lambda names each case after its game state, so a failure report tells which one broke.
INSTANTIATE_TEST_SUITE_P(Pause, PausedBoardingTest,
                         ::testing::Values(GameState::Running, GameState::GettingFuel),
                         [](const auto& info) { return std::string(gameStateName(info.param)); });

TEST_F(ResultsTest, MoreThanFivePassengersStartTheMurmur) {
    startLevel();
    // A target far out of reach keeps the level from completing when passengers board.
    gm->targetCoins = 1000;
    gm->OnPassengersLoaded(5);
    AudioSource* cabin = gm->busAmbiance->getComponent<AudioSource>();
    EXPECT_FALSE(cabin->isPlaying());
    // Passengers add up across calls: five are not enough, and this one makes six.
    gm->OnPassengersLoaded(1);
    frame();
    EXPECT_TRUE(cabin->isPlaying());
    EXPECT_TRUE(cabin->loop);
}

TEST_F(ResultsTest, ThreeCrashesWhileBoardingEndCrashedNotCompleted) {
    startLevel();
    // A target of 0 is already met, so the unfinished boarding is all that holds completion back
    // when the crashes come.
    gm->targetCoins = 0;
    gm->OnStartLoadingPassengers(2);
    gm->OnBusCrashed();
    gm->OnBusCrashed();
    gm->OnBusCrashed();
    gm->OnPassengersLoaded(2);  // the last passenger boards after the wreck
    run(2.1);
    run(1);
    EXPECT_EQ(gm->gameState, GameState::LevelFailed);
    EXPECT_EQ(text("LevelEndWindow/Bg/Text"), "Game Over");
    EXPECT_EQ(text("LevelEndWindow/Bg/SubText"), "Crashed");
    EXPECT_EQ(store().getInt("LevelPlayed_L1", 0), 0);
}

TEST_F(ResultsTest, QuestWhileBoardingPaysButDoesNotEndTheLevel) {
    startLevel();
    // The coin target is met from the outset, so only the open boarding can keep the quest from
    // ending the level.
    gm->targetCoins = 0;
    gm->OnStartLoadingPassengers(1);
    gm->OnQuestCompleted("Harbour", 25, true);
    EXPECT_EQ(gm->earnedCoins, 25);
    EXPECT_EQ(gm->gameState, GameState::Running);
    EXPECT_EQ(text("Feedback/Text"), "Mission completed.");
}

TEST_F(ResultsTest, TopPanelStarsFollowCrashes) {
    startLevel();
    EXPECT_EQ(starsShown("TopPanel/Stars"), 3);
    gm->OnBusCrashed();
    EXPECT_EQ(starsShown("TopPanel/Stars"), 2);
    // The child image marks a lost star: after one crash star 3 shows it at 0.7 alpha, while star
    // 1 keeps it hidden.
    EXPECT_FLOAT_EQ(alpha("TopPanel/Stars/3/Image"), 0.7f);
    EXPECT_TRUE(shown("TopPanel/Stars/3/Image"));
    EXPECT_FALSE(shown("TopPanel/Stars/1/Image"));
    gm->OnBusCrashed();
    EXPECT_EQ(starsShown("TopPanel/Stars"), 1);
    // The value already shown leaves the images alone.
    ui("TopPanel/Stars/1")->getComponent<UiImage>()->color.a = 0.5f;
    // The 0.5 alpha serves as a marker: redrawing the stars would overwrite it.
    gm->updateTopPanelStars(1);
    EXPECT_FLOAT_EQ(alpha("TopPanel/Stars/1"), 0.5f);
}

TEST_F(ResultsTest, RewardedCoinsAndTheWatchedAdMultiplier) {
    store().setInt("TotalCoins", 100);
    startLevel();
    gm->OnRewardedAdReward(50);
    EXPECT_EQ(store().getInt("TotalCoins", 0), 150);
    EXPECT_EQ(text("MessageDialog/Text"), "Congratulations!\nYou earned 50 coins.");
    gm->earnedCoins = 40;
    // Triples the level's coins from 40 to 120 and stores the extra 80 at once, taking the balance
    // from 150 to 230.
    gm->OnUserEarnedReward(0);
    EXPECT_EQ(gm->earnedCoins, 120);
    EXPECT_EQ(store().getInt("TotalCoins", 0), 230);
}

TEST_F(ResultsTest, RatingStoresAndHidesTheButtonForLaterLevels) {
    store().setInt("CurrentLevelIndex", 5);
    startLevel(8);
    complete();
    EXPECT_TRUE(shown("LevelEndWindow/Bg/RateButton"));
    click("LevelEndWindow/Bg/RateButton");
    EXPECT_FALSE(shown("LevelEndWindow/Bg/RateButton"));
    EXPECT_EQ(store().getInt("UserRatedGame", 0), 1);
}

TEST_F(ResultsTest, RatedPlayerIsNotAskedAgain) {
    store().setInt("UserRatedGame", 1);
    // Same level setup as the rating test above, so the stored rating alone accounts for the
    // hidden button.
    store().setInt("CurrentLevelIndex", 5);
    startLevel(8);
    complete();
    EXPECT_FALSE(shown("LevelEndWindow/Bg/RateButton"));
}

}  // namespace
}  // namespace bd::test

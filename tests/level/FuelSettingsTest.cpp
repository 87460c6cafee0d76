/*
 * Drives the level controller through refuelling, feedback messages, secrets, settings, pausing
 * and dialogs in a running level. Tests bring the level to Running with startLevel(), then call
 * controller methods or click canvas buttons, and let time pass with frame() or run(). Refuelling,
 * pausing and level completion all write gameState, so several tests check which state remains
 * when two of them overlap. Saved values that shape the start have to be stored before
 * startLevel().
 */
#include "LevelFixture.h"
#include "vehicle/InputManager.h"

namespace bd::test {
namespace {

class FuelTest : public LevelFixture {};

// The cost is the missing part of the tank in hundredths: 0.25 leaves 0.75 missing, so 75 coins.
// earnedCoins may go below zero: 20 - 75 = -55 in the first case.
TEST_F(FuelTest, RefuellingCostsTheMissingShareOfAHundred) {
    struct Case {
        float fuel;
        int cost;
    };
    for (Case c : {Case{0.25f, 75}, Case{0.5f, 50}, Case{0.89f, 11}}) {
        SCOPED_TRACE(c.fuel);
        startLevel();
        dashboard()->fuelTarget = c.fuel;
        gm->earnedCoins = 20;
        gm->OnStartGettingFuel();
        EXPECT_EQ(gm->fuelCost, c.cost);
        EXPECT_EQ(gm->gameState, GameState::GettingFuel);
        EXPECT_EQ(text("Feedback/Text"), "Getting fuel.");
        // The limit of 5000 frames, 100 s of game time, keeps a refuel that never ends from
        // hanging the test.
        for (int i = 0; i < 5000 && gm->gameState == GameState::GettingFuel; ++i) frame();
        EXPECT_GE(dashboard()->fuelTarget, 1.0f);
        EXPECT_EQ(gm->gameState, GameState::Running);
        EXPECT_EQ(gm->earnedCoins, 20 - c.cost);
        EXPECT_EQ(text("Feedback/Text"), "Getting fuel is completed.");
        run(5.1);
        EXPECT_FALSE(shown("Feedback"));
        // The next round builds another controller and bus in the same world, so the old pair is
        // removed first and a frame passes before the new start.
        world.destroy(&gm->gameObject());
        world.destroy(&gm->bus->gameObject());
        frame();
    }
}

TEST_F(FuelTest, RefusedWhenFullOrTheLevelIsOverOrPaused) {
    startLevel();
    // 0.9 is refused as full, while the 0.89 of the previous test is still accepted.
    dashboard()->fuelTarget = 0.9f;
    gm->OnStartGettingFuel();
    EXPECT_EQ(gm->gameState, GameState::Running);
    EXPECT_FALSE(shown("Feedback"));
    dashboard()->fuelTarget = 0.3f;
    // At 0.3 the tank has room, so only the state can refuse. A second request during GettingFuel
    // is refused too, and no coins are charged.
    for (GameState s :
         {GameState::LevelCompleted, GameState::LevelFailed, GameState::PoliceCrashAnimation,
          GameState::GettingFuel, GameState::Paused}) {
        gm->gameState = s;
        gm->OnStartGettingFuel();
        EXPECT_EQ(gm->gameState, s);
        EXPECT_EQ(gm->fuelCost, 0);
    }
}

// Filling goes on during the pause. Its end must not lift the pause, yet closing the pause must
// then give Running and not GettingFuel, because that refuel is already over.
TEST_F(FuelTest, RefuelPauseFinishThenClosePauseResumesDriving) {
    startLevel();
    dashboard()->fuelTarget = 0.95f;
    gm->fuelCost = 0;
    gm->gameState = GameState::Running;
    dashboard()->fuelTarget = 0.8f;
    gm->OnStartGettingFuel();
    click("TopPanel/PauseButton");
    EXPECT_EQ(gm->gameState, GameState::Paused);
    run(20);  // the tank fills while paused
    EXPECT_EQ(gm->gameState, GameState::Paused);
    click("PauseWindow/Bg/CloseButton");
    EXPECT_EQ(gm->gameState, GameState::Running);
}

TEST_F(FuelTest, FullTankThenCompletion) {
    startLevel();
    gm->targetCoins = 0;
    // The missing 0.2 costs 20 of the 100 earned coins, which leaves the 80 shown in the end
    // window.
    dashboard()->fuelTarget = 0.8f;
    gm->earnedCoins = 100;
    gm->OnStartGettingFuel();
    run(20);
    ASSERT_EQ(gm->gameState, GameState::Running);
    gm->gameState = GameState::LevelCompletedAnimation;
    run(2.1);
    run(3);
    EXPECT_EQ(text("LevelEndWindow/Bg/EarnSummary/EarnedText"), "80");
    // clearProgress() stored this same 0.85 before the level began, so the full tank does not show
    // in the saved amount.
    EXPECT_FLOAT_EQ(store().getFloat("Fuel_TestBus", 0), 0.85f);
}

// With a coin target of 0, one boarding passenger completes the level. The refuel's own completion
// comes later and must not put the state back to Running, or the ending would be lost.
TEST_F(FuelTest, ALevelCompletedWhileTheTankFillsStaysCompleted) {
    startLevel();
    gm->targetCoins = 0;
    dashboard()->fuelTarget = 0.8f;
    gm->OnStartGettingFuel();
    gm->OnPassengersLoaded(1);  // the last passenger boards while the tank fills
    ASSERT_EQ(gm->gameState, GameState::LevelCompletedAnimation);
    gm->OnGettingFuelCompleted();
    EXPECT_EQ(gm->gameState, GameState::LevelCompletedAnimation);
    run(2.1);
    EXPECT_EQ(gm->gameState, GameState::LevelCompleted);
}

TEST_F(FuelTest, FeedbackClosesAreNeverCancelled) {
    startLevel();
    // First is due to close at 2 s and Second at 6 s. At 2.1 s the panel is already hidden,
    // although Second had almost 4 s left.
    gm->showFeedbackMessage("First", 2);
    run(1);
    gm->showFeedbackMessage("Second", 5);
    run(1.1);  // the first close fires and takes the second message with it
    EXPECT_FALSE(shown("Feedback"));
    EXPECT_EQ(text("Feedback/Text"), "");
}

TEST_F(FuelTest, SecretsRecordAndPay) {
    startLevel();
    // A secret worth 0 coins is still announced and recorded; foundSecrets keeps the order of
    // discovery.
    gm->OnSecretFound("Statue", "A secret statue!", 0);
    EXPECT_EQ(gm->earnedCoins, 0);
    EXPECT_EQ(text("Feedback/Text"), "A secret statue!");
    gm->OnSecretFound("Tunnel", "A hidden tunnel: 50 coins!", 50);
    EXPECT_EQ(gm->earnedCoins, 50);
    EXPECT_EQ(gm->foundSecrets, (std::vector<std::string>{"Statue", "Tunnel"}));
}

TEST_F(FuelTest, AidLampsFollowTheBus) {
    store().setInt("SuspensionLiftUnlocked", 1);
    startLevel();
    EXPECT_TRUE(shown("AccelerationControlPanel/SuspensionLiftButton"));
    EXPECT_FALSE(shown("AccelerationControlPanel/SuspensionLiftButton/OnImage"));
    gm->toggleSuspensionLiftLight(true);
    EXPECT_TRUE(shown("AccelerationControlPanel/SuspensionLiftButton/OnImage"));
    gm->toggleSuspensionLiftLight(false);
    EXPECT_FALSE(shown("AccelerationControlPanel/SuspensionLiftButton/OnImage"));
}

class SettingsTest : public LevelFixture {};

TEST_F(SettingsTest, ApplyStoresWholeNumbersAndTakesEffect) {
    GameObject* controls = world.createObject("Controls");
    controls->addComponent<InputManager>();
    startLevel();
    click("TopPanel/SettingsButton");
    EXPECT_EQ(gm->gameState, GameState::Running);
    ASSERT_TRUE(shown("SettingsWindow"));
    // With wholeNumbers off the sliders hold fractions, which shows how Apply treats them: draw
    // distance 250.7 is stored as 250, not rounded up to 251, while sensitivity keeps its 1.5.
    slider("SteeringSensitivitySlider")->wholeNumbers = false;
    slider("SteeringSensitivitySlider")->setValue(1.5f);
    EXPECT_EQ(text("SettingsWindow/SteeringSensitivitySlider/ValueText"), "1.5");
    slider("DrawDistanceSlider")->wholeNumbers = false;
    slider("DrawDistanceSlider")->setValue(250.7f);
    EXPECT_EQ(text("SettingsWindow/DrawDistanceSlider/ValueText"), "250.7");
    slider("TrafficDensitySlider")->setValue(14);
    toggle("SpeedDisplayToggleGroup/mphToggle")->setIsOn(true);
    toggle("ControlTypeToggleGroup/ButtonToggle")->setIsOn(true);
    // Choosing mph scales the top speed by 0.621, so a default of 100 would become 62.1. The
    // default is read before the click to give a fixed base.
    const float kmhTop = gm->bus->defaultMaxSpeed;
    click("SettingsWindow/ApplyButton");
    EXPECT_FALSE(shown("SettingsWindow"));
    EXPECT_EQ(gm->gameState, GameState::Running);
    EXPECT_FLOAT_EQ(store().getFloat("DrawDistance", 0), 250);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 250);
    EXPECT_EQ(store().getInt("TrafficDensity", 0), 14);
    EXPECT_FLOAT_EQ(store().getFloat("SteeringSensitivity", 0), 1.5f);
    EXPECT_EQ(store().getInt("SpeedDisplay", 0), 2);
    EXPECT_EQ(store().getInt("SteeringControlType", 0), 1);
    EXPECT_EQ(gm->bus->speedDisplay, 2);
    EXPECT_NEAR(gm->bus->maxSpeed, kmhTop * 0.621f, 1e-4);
    EXPECT_EQ(InputManager::ins->controlType, 1);
    EXPECT_FLOAT_EQ(InputManager::ins->steeringSensitivity, 1.5f);
}

TEST_F(SettingsTest, CancelDiscardsAndReopeningShowsTheStoredValues) {
    startLevel();
    gm->showSettingsWindow();
    slider("TrafficDensitySlider")->setValue(3);
    toggle("SpeedDisplayToggleGroup/mphToggle")->setIsOn(true);
    click("SettingsWindow/CancelButton");
    EXPECT_EQ(store().getInt("TrafficDensity", 0), 10);
    // Opening the window loads the controls from the store again, so neither the discarded 3 nor
    // the mph choice lingers.
    gm->showSettingsWindow();
    EXPECT_FLOAT_EQ(slider("TrafficDensitySlider")->value(), 10);
    EXPECT_EQ(text("SettingsWindow/TrafficDensitySlider/ValueText"), "10");
    EXPECT_TRUE(toggle("SpeedDisplayToggleGroup/kmhToggle")->isOn());
    EXPECT_EQ(text("SettingsWindow/SteeringSensitivitySlider/ValueText"), "1.0");
}

TEST_F(SettingsTest, SettingsFromThePauseCloseThePauseToo) {
    startLevel();
    click("TopPanel/PauseButton");
    click("PauseWindow/Bg/SettingsButton");
    EXPECT_TRUE(shown("SettingsWindow"));
    click("SettingsWindow/ApplyButton");
    EXPECT_FALSE(shown("PauseWindow"));
    EXPECT_EQ(gm->gameState, GameState::Running);
}

TEST_F(SettingsTest, PauseRestoresTheExactStateAndIsOfferedOnlyWhileDriving) {
    startLevel();
    for (GameState s : {GameState::Running, GameState::GettingFuel}) {
        gm->gameState = s;
        gm->showPauseWindow();
        EXPECT_EQ(gm->gameState, GameState::Paused);
        // If the second call saved Paused as the state to return to, closing the window would
        // leave the level paused.
        gm->showPauseWindow();  // already shown: nothing changes
        gm->closePauseWindow();
        EXPECT_EQ(gm->gameState, s);
    }
    for (GameState s : {GameState::LevelCompletedAnimation, GameState::LevelFailed,
                        GameState::PoliceCrashAnimation}) {
        gm->gameState = s;
        gm->showPauseWindow();
        EXPECT_EQ(gm->gameState, s);
        EXPECT_FALSE(shown("PauseWindow"));
    }
}

TEST_F(SettingsTest, ConfirmationHandlersAccumulateUntilClosed) {
    startLevel();
    int yes = 0;
    // Each call adds its handler beside the earlier one, so a single click on Yes counts 2.
    // Closing removes both: the fixture can still click the hidden button, but the count stays at
    // 2.
    gm->showConfirmationDialog(
        "Buy fuel?", [&] { ++yes; }, [] {});
    gm->showConfirmationDialog(
        "Buy fuel?", [&] { ++yes; }, [] {});
    EXPECT_EQ(text("ConfirmationDialog/Text"), "Buy fuel?");
    click("ConfirmationDialog/YesButton");
    EXPECT_EQ(yes, 2);
    gm->closeConfirmationDialog();
    EXPECT_FALSE(shown("ConfirmationDialog"));
    click("ConfirmationDialog/YesButton");
    EXPECT_EQ(yes, 2);
}

TEST_F(SettingsTest, MessageDialogOkCloses) {
    startLevel();
    gm->showMessageDialog("Hello");
    click("MessageDialog/OkButton");
    EXPECT_FALSE(shown("MessageDialog"));
}

}  // namespace
}  // namespace bd::test

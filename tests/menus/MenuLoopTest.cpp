// The whole game loop, headless, through the real scenes and the real pointer routing, with
// scripted clicks: the start-up splash, the vehicle screen (buying a bus with coins earned
// on earlier runs), level select, level 1 driven to the end by the driver bot, the next
// level, and back to level select, which then shows level 1's stars and level 2 open.
#include <string>

#include "MenuFixture.h"
#include "tools/DriverBot.h"
#include "vehicle/WheelDrive.h"

namespace bd::test {
namespace {

class MenuLoopTest : public MenuFixture {};

TEST_F(MenuLoopTest, StartUpToVehicleScreenToLevelSelectToALevelAndBack) {
    store().setInt("TotalCoins", 600);  // coins earned on earlier runs
    store().save();

    // Start-up: the splash, then the vehicle screen once the ad service is ready.
    open("Startup");
    ASSERT_TRUE(runUntilScene("BusSelect", 3));
    frames(2);

    // Buy the school bus for exactly the balance; it becomes the chosen bus.
    scriptedClick("Canvas/Panel/Buses/Bus1");
    ASSERT_TRUE(shown("Panel/ConfirmationDialog"));
    scriptedClick("Canvas/Panel/ConfirmationDialog/YesButton");
    EXPECT_EQ(store().getInt("TotalCoins", -1), 0);
    EXPECT_EQ(store().getInt("VehiclePurchased_1", 0), 1);
    scriptedClick("Canvas/Panel/PlayButton");
    ASSERT_TRUE(runUntilScene("LevelMenu", 0.5));
    EXPECT_EQ(store().getInt("SelectedVehicle", -1), 1);
    frames(2);

    // Level select: chapter 1, level 1.
    scriptedClick("Canvas/ChapterPanel/ChapterButton_1");
    ASSERT_TRUE(shown("LevelPanel"));
    scriptedClick("Canvas/LevelPanel/LevelButtons/LevelButton_1");
    EXPECT_EQ(store().getInt("CurrentLevelIndex", 0), 1);
    ASSERT_EQ(scene(), "City1");
    if (!world.find("Canvas")) {
        FAIL() << "The walk reached level select and asked for \"City1\"; the level "
                  "scene cannot be played:"
               << refusal();
    }

    // Level 1 with the bought bus, driven to the end by the bot.
    ASSERT_TRUE(runUntilState(GameState::Running, 20));
    ASSERT_TRUE(GameManager::ins->bus);
    EXPECT_EQ(GameManager::ins->currentLevelIndex, 1);
    EXPECT_EQ(GameManager::ins->bus->gameObject().name.rfind("Bus1", 0), 0u)
        << GameManager::ins->bus->gameObject().name;
    // The driver bot, as --autopilot stops puts it in a level: stop to stop until the
    // passengers' fares reach the level's coin target.
    DriverBot* bot = DriverBot::enable("stops");
    ASSERT_NE(bot, nullptr);
    if (!runUntilState(GameState::LevelCompleted, 240)) {
        WheelDrive* bus = GameManager::ins ? GameManager::ins->bus.get() : nullptr;
        Vec3 at = bus ? bus->gameObject().position() : Vec3(0, 0, 0);
        FAIL() << "The walk reached level 1 of \"City1\" with the bought bus running; the "
                  "driver bot did not complete it (level state "
               << (GameManager::ins ? gameStateName(GameManager::ins->gameState) : "none")
               << ", fail reason " << (GameManager::ins ? GameManager::ins->failReason : -1)
               << ", bot status \"" << bot->status << "\", bus at " << at.x << ", " << at.z
               << " after " << world.time().time << " s)";
    }
    frames(30);
    int stars = store().getInt("LevelStars_L1", 0);
    EXPECT_GE(stars, 1);
    EXPECT_EQ(store().getInt("LevelUnlocked_L2", 0), 1);
    int balance = store().getInt("TotalCoins", 0);
    EXPECT_GT(balance, 0);  // the level's earnings reached the balance

    // The next level, then back to level select from its pause window.
    scriptedClick("Canvas/LevelEndWindow/Bg/NextLevelButton");
    ASSERT_TRUE(runUntilState(GameState::Running, 20));
    EXPECT_EQ(GameManager::ins->currentLevelIndex, 2);
    scriptedClick("Canvas/TopPanel/PauseButton");
    scriptedClick("Canvas/PauseWindow/Bg/SelectLevelButton");
    ASSERT_TRUE(runUntilScene("LevelMenu", 1));
    frames(2);

    scriptedClick("Canvas/ChapterPanel/ChapterButton_1");
    ASSERT_TRUE(shown("LevelPanel"));
    const std::string one = "LevelPanel/LevelButtons/LevelButton_1";
    int drawn = 0;
    for (const char* s : {"1", "2", "3"}) drawn += shown(one + "/Stars/" + s + "/Image");
    EXPECT_EQ(drawn, stars);
    EXPECT_FALSE(shown("LevelPanel/LevelButtons/LevelButton_2/LockedImage"));
    EXPECT_TRUE(shown("LevelPanel/LevelButtons/LevelButton_3/LockedImage"));

    // And round again to the vehicle screen, which shows the new balance and the bought bus.
    scriptedClick("Canvas/LevelPanel/CloseButton");
    scriptedClick("Canvas/ChapterPanel/CloseButton");
    ASSERT_TRUE(runUntilScene("BusSelect", 1));
    frames(2);
    EXPECT_EQ(textOf("Panel/TotalCoins/Text"), std::to_string(balance));
    EXPECT_TRUE(shown("Panel/Buses/Bus1/SelectedImage"));
    EXPECT_FALSE(shown("Panel/Buses/Bus1/PriceTag"));
}

}  // namespace
}  // namespace bd::test

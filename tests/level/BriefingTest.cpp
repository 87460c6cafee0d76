// The briefing that opens each level in a player's run, in the first city with its real level
// canvas: the bus and the countdown wait for it, it queues with the unlock messages, and
// headless runs and the driver bot go without.
#include <gtest/gtest.h>

#include "hud/CityFixture.h"
#include "level/LevelBriefing.h"
#include "platform/app/CommandLine.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace bd::test {
namespace {

class BriefingTest : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        LevelBriefing::setEnabled(true);
    }
    void TearDown() override {
        LevelBriefing::setEnabled(false);
        CityFixture::TearDown();
    }

    // Loads the city for `levelNumber` and runs it until the level waits for its briefing.
    void startLevel(int levelNumber) {
        SaveStore::instance().setInt("CurrentLevelIndex", levelNumber);
        SaveStore::instance().save();
        Random::setSeed(1);
        SceneManager& scenes = world.service<SceneManager>();
        ASSERT_TRUE(scenes.loadNow(LevelLaunch::sceneForLevel(levelNumber)));
        level = GameManager::ins;
        ASSERT_NE(level, nullptr);
        for (int i = 0; i < 60 * 20 && level->gameState != GameState::Startup &&
                        level->gameState != GameState::Running;
             ++i)
            frame();
        ASSERT_EQ(level->gameState, GameState::Startup);
        bus = level->bus.get();
        ASSERT_NE(bus, nullptr);
        run(0.5);  // the bus settles on its wheels while the player reads
    }

    GameObject* canvasNode(const std::string& path) const {
        GameObject* c = level ? level->getCanvas() : nullptr;
        return c ? c->find(path) : nullptr;
    }
    bool dialogShown() const {
        GameObject* d = canvasNode("MessageDialog");
        return d && d->activeInHierarchy();
    }
    std::string dialogText() const {
        GameObject* t = canvasNode("MessageDialog/Text");
        return t ? t->getComponent<Text>()->text : "<missing>";
    }
    // A left click at the middle of a canvas node, as the mouse (or a tap) gives it.
    void clickAt(const std::string& path) {
        GameObject* o = canvasNode(path);
        ASSERT_NE(o, nullptr) << path;
        const Vec2 c = o->getComponent<RectTransform>()->screenCenter();
        for (bool down : {true, false}) {
            InputEvent e;
            e.type = InputEvent::Type::MouseButton;
            e.down = down;
            e.position = Screen::screenToWindow(c);
            keys->pending.push_back(e);
            frame();
        }
    }
    void padA() {
        keys->key("a", true, InputEvent::Type::PadButton);
        frame();
        keys->key("a", false, InputEvent::Type::PadButton);
        frame();
    }
};

TEST_F(BriefingTest, HoldsTheBusAndTheCountdownUntilItIsClosed) {
    startLevel(1);
    ASSERT_TRUE(dialogShown());
    const std::string text = dialogText();
    EXPECT_NE(text.find("Level 1"), std::string::npos) << text;
    EXPECT_NE(text.find(std::to_string(level->targetCoins) + " coins"), std::string::npos) << text;
    EXPECT_NE(text.find("marked bay"), std::string::npos) << text;
    EXPECT_NE(text.find(LevelBriefing::clock(level->remainingParkingTime)), std::string::npos)
        << text;

    // Gas held for three seconds under the briefing: the bus stands, the clock stands.
    const Vec3 start = bus->gameObject().position();
    const float countdown = level->remainingParkingTime;
    Text* clockText = canvasNode("TopPanel/QuestTime/Text")->getComponent<Text>();
    const std::string shownTime = clockText->text;
    EXPECT_FALSE(shownTime.empty());
    key("W", true);
    run(3);
    EXPECT_EQ(level->gameState, GameState::Startup);
    EXPECT_LT(distance(bus->gameObject().position(), start), 0.05f);
    EXPECT_FLOAT_EQ(level->remainingParkingTime, countdown);
    EXPECT_EQ(clockText->text, shownTime);

    // Closed: the level runs, the clock counts down and the held gas drives the bus.
    key("W", false);
    tap("Return");
    EXPECT_FALSE(dialogShown());
    frame();
    EXPECT_EQ(level->gameState, GameState::Running);
    key("W", true);
    run(3);
    key("W", false);
    EXPECT_LT(level->remainingParkingTime, countdown - 2.5f);
    EXPECT_GT(distance(bus->gameObject().position(), start), 1.0f);
}

// Each way a player closes a dialog closes the briefing.
TEST_F(BriefingTest, ClosesByKeyPadMouseOrTap) {
    for (const std::string name : {"Enter", "Escape", "pad A", "click on OK"}) {
        startLevel(1);
        ASSERT_TRUE(dialogShown()) << name;
        if (name == "Enter") tap("Return");
        if (name == "Escape") tap("Escape");
        if (name == "pad A") padA();
        if (name == "click on OK") clickAt("MessageDialog/OkButton");
        frame();
        EXPECT_FALSE(dialogShown()) << name;
        EXPECT_EQ(level->gameState, GameState::Running) << name;
    }
}

// On the first start of levels 3 and 6 the unlock message follows the briefing, and the bus
// waits for both.
TEST_F(BriefingTest, QueuesWithTheUnlockMessages) {
    struct Case {
        int level;
        const char* unlockKey;
        const char* message;
    };
    for (const Case& c : {Case{3, "SuspensionLiftUnlocked", "You unlocked Suspension Lift"},
                          Case{6, "TorqueBoostUnlocked", "You unlocked Torque Boost"}}) {
        SaveStore::instance().setInt("SuspensionLiftUnlocked", c.level == 6 ? 1 : 0);
        SaveStore::instance().setInt("TorqueBoostUnlocked", 0);
        SaveStore::instance().save();
        startLevel(c.level);
        ASSERT_TRUE(dialogShown());
        EXPECT_NE(dialogText().find("Level " + std::to_string(c.level)), std::string::npos)
            << dialogText();
        EXPECT_EQ(SaveStore::instance().getInt(c.unlockKey, 0), 1);
        tap("Return");
        EXPECT_TRUE(dialogShown()) << "level " << c.level;
        EXPECT_EQ(dialogText(), c.message);
        frame();
        EXPECT_EQ(level->gameState, GameState::Startup) << "the bus waits for the unlock too";
        tap("Return");
        EXPECT_FALSE(dialogShown());
        frame();
        EXPECT_EQ(level->gameState, GameState::Running);
    }
    SaveStore::instance().setInt("SuspensionLiftUnlocked", 0);
    SaveStore::instance().setInt("TorqueBoostUnlocked", 0);
    SaveStore::instance().save();
}

// Without a briefing (headless, the driver bot) the level runs at once as it always did.
TEST_F(BriefingTest, HeadlessAndDriverBotRunsAreNotBriefed) {
    LevelBriefing::setEnabled(false);
    loadCity();
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(level->gameState, GameState::Running);

    struct Case {
        const char* name;
        Options run;
        bool briefed;
    };
    Options window;
    Options headless;
    headless.headless = true;
    Options screenshot;
    screenshot.screenshot = "city.png";
    Options bot;
    bot.autopilot = "park";
    for (const Case& c : {Case{"at the window", window, true}, Case{"headless", headless, false},
                          Case{"screenshot", screenshot, false}, Case{"driver bot", bot, false}})
        EXPECT_EQ(LevelBriefing::forRun(c.run), c.briefed) << c.name;
}

TEST(BriefingText, TellsTheGoalAndTheTime) {
    EXPECT_EQ(LevelBriefing::text(4, 70, 95.5f),
              "Level 4\nPick up passengers at the stops until you have earned 70 coins, or park "
              "in the marked bay.\nYou have 1:35.");
    EXPECT_EQ(LevelBriefing::text(2, 0, 60),
              "Level 2\nPark the bus in the marked bay.\nYou have 1:00.");
    EXPECT_EQ(LevelBriefing::clock(-3), "0:00");
}

}  // namespace
}  // namespace bd::test

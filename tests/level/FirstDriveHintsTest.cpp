// The first drive's hints in the first city with its real level canvas: each shows once, at its
// moment, on the feedback line; a tap puts it away; each is stored at once, so the next run of
// level 1 shows none again.
#include <gtest/gtest.h>

#include "hud/CityFixture.h"
#include "level/FirstDriveHints.h"
#include "level/LevelBriefing.h"
#include "objectives/BusStop.h"
#include "objectives/ParkingBay.h"
#include "platform/input/InputEvent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace bd::test {
namespace {

const char* const kHints[] = {"Pedals", "Stop", "Boarding", "Parking"};

class FirstDriveHintsTest : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        LevelBriefing::setEnabled(true);
        forgetHints();
    }
    void TearDown() override {
        LevelBriefing::setEnabled(false);
        forgetHints();
        CityFixture::TearDown();
    }
    static void forgetHints() {
        for (const char* h : kHints) SaveStore::instance().setInt(FirstDriveHints::storeKey(h), 0);
        SaveStore::instance().save();
    }

    // Level 1 in the city, its briefing read and closed as a player would.
    void startLevelOne() {
        loadCity(0, 1, false);
        for (int i = 0; i < 60 * 20 && level->gameState != GameState::Startup; ++i) frame();
        ASSERT_EQ(level->gameState, GameState::Startup);
        run(0.5);
        tap("Return");
        frame();
        ASSERT_EQ(level->gameState, GameState::Running);
        bus = level->bus.get();
    }

    GameObject* canvasNode(const std::string& path) const { return level->getCanvas()->find(path); }
    // What the feedback line says, empty while it is hidden.
    std::string line() const {
        GameObject* f = canvasNode("Feedback");
        if (!f || !f->activeInHierarchy()) return "";
        return canvasNode("Feedback/Text")->getComponent<Text>()->text;
    }
    // Runs until the feedback line shows something, at most `seconds`; what it shows.
    std::string waitForLine(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && line().empty(); ++i) frame();
        return line();
    }
    void tapLine() {
        const Vec2 c = canvasNode("Feedback")->getComponent<RectTransform>()->screenCenter();
        for (bool down : {true, false}) {
            InputEvent e;
            e.type = InputEvent::Type::MouseButton;
            e.down = down;
            e.position = Screen::screenToWindow(c);
            keys->pending.push_back(e);
            frame();
        }
    }
    void placeBus(const Vec3& at, float headingDegrees) {
        GameObject& b = bus->gameObject();
        b.setPositionAndRotation({at.x, b.position().y + 0.3f, at.z},
                                 Quat(Vec3{0, glm::radians(headingDegrees), 0}));
        b.getComponent<Rigidbody>()->setVelocity({0, 0, 0});
        b.getComponent<Rigidbody>()->setAngularVelocity({0, 0, 0});
    }
    // The stored flag as a fresh open of the save file reads it: what the next start sees.
    int storedOnDisk(const char* hint) const {
        SaveStore reopened(SaveStore::instance().dataDir());
        return reopened.getInt(FirstDriveHints::storeKey(hint), 0);
    }
};

TEST_F(FirstDriveHintsTest, EachHintShowsOnceAtItsMomentAndIsStored) {
    startLevelOne();
    EXPECT_EQ(line(), "") << "nothing the moment the level starts";

    // As the drive starts: the pedals and the wheel. A tap puts it away.
    EXPECT_EQ(waitForLine(3), FirstDriveHints::pedalsText(2));
    EXPECT_EQ(storedOnDisk("Pedals"), 1);
    EXPECT_EQ(storedOnDisk("Stop"), 0) << "one at a time";
    tapLine();
    EXPECT_EQ(line(), "") << "tapped away";

    // A moment later: where the nearest stop is. It closes by itself.
    const std::string where = waitForLine(4);
    EXPECT_NE(where.find("The nearest bus stop is about "), std::string::npos) << where;
    EXPECT_EQ(storedOnDisk("Stop"), 1);
    run(8.5);
    EXPECT_EQ(line(), "") << "a hint stays a few seconds";
    run(3);
    EXPECT_EQ(line(), "") << "boarding and parking wait for their moment";

    // Near a stop where passengers wait: stand in its zone.
    placeBus({62, 0, -3.25f}, 90);
    EXPECT_EQ(waitForLine(4), FirstDriveHints::boardingText());
    EXPECT_EQ(storedOnDisk("Boarding"), 1);
    run(10.5);

    // Near the marked bay: parking there ends the level.
    EXPECT_EQ(storedOnDisk("Parking"), 0);
    ParkingBay* bay = level->parkingLot->getComponentsInChildren<ParkingBay>().front();
    const GameObject& b = bay->gameObject();
    placeBus(b.position() - b.forward() * 15.0f, 0);
    EXPECT_EQ(waitForLine(4), FirstDriveHints::parkingText());
    EXPECT_EQ(storedOnDisk("Parking"), 1);

    // The next run of level 1 shows none of them, not even at a stop.
    startLevelOne();
    EXPECT_EQ(waitForLine(5), "");
    placeBus({62, 0, -3.25f}, 90);
    EXPECT_EQ(waitForLine(5), "");
}

// A hint waits while the line tells something else, and never covers it.
TEST_F(FirstDriveHintsTest, AHintWaitsForTheLineToBeFree) {
    startLevelOne();
    level->showFeedbackMessage("Getting fuel.", 0);
    run(4);
    EXPECT_EQ(line(), "Getting fuel.");
    EXPECT_EQ(storedOnDisk("Pedals"), 0);
    level->closeFeedbackMessage();
    EXPECT_EQ(waitForLine(3), FirstDriveHints::pedalsText(2));
}

TEST_F(FirstDriveHintsTest, TheStopIsToldFromTheDriversSeat) {
    startLevelOne();
    placeBus({0, 0, 0}, 0);  // facing +z
    const Vec3 at = bus->gameObject().position();
    struct Case {
        Vec3 offset;
        const char* expected;
    };
    for (const Case& c :
         {Case{{0, 0, 120}, "about 120 m ahead"}, Case{{0, 0, -64}, "about 60 m behind you"},
          Case{{-50, 0, 0}, "about 50 m on your left"},
          Case{{40, 0, 0}, "about 40 m on your right"},
          Case{{30, 0, 60}, "about 70 m ahead on your right"}})
        EXPECT_EQ(FirstDriveHints::whereFrom(*bus, at + c.offset), c.expected);
}

// Headless runs and the driver bot get no hints, and later levels none either.
TEST_F(FirstDriveHintsTest, OnlyAPlayersLevelOneTeaches) {
    LevelBriefing::setEnabled(false);
    loadCity();
    EXPECT_EQ(level->gameObject().getComponent<FirstDriveHints>(), nullptr);
    run(12);
    EXPECT_EQ(line(), "");
    EXPECT_EQ(SaveStore::instance().getInt(FirstDriveHints::storeKey("Pedals"), 0), 0);
}

}  // namespace
}  // namespace bd::test

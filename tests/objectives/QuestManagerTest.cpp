#include <gtest/gtest.h>

#include <cmath>

#include "ObjectiveFixture.h"
#include "objectives/ParkingLot.h"
#include "objectives/QuestManager.h"
#include "objectives/QuestMarker.h"

namespace bd::test {
namespace {

// The bus at the origin facing +z with its wheels 0 (left) and 1 (right), a lot, the HUD's
// GPS arrow and the top panel's countdown group.
class GpsTest : public ObjectiveFixture {
protected:
    GpsTest() {
        addWheels();
        canvas = world.createObject("Canvas");
        arrow = world.createObject("Gps", canvas);
        GameObject* top = world.createObject("TopPanel", canvas);
        questTime = world.createObject("QuestTime", top);
        world.createObject("Text", questTime);
        questTime->setActive(false);
        lot = world.createObject("Lot");
        lot->addComponent<ParkingLot>();
        gm->parkingLot = lot;
        quests = world.createObject("Quests")->addComponent<QuestManager>();
        quests->gps = arrow;
        frames(1);
    }
    // The arrow's turn about the screen axis, -180..180 degrees, counter-clockwise positive.
    float arrowAngle() const {
        Quat q = arrow->localRotation();
        return 2 * std::atan2(q.z, q.w) * kRad2Deg;
    }
    float gpsFor(Vec3 lotPosition) {
        lot->setPosition(lotPosition);
        frames(1);
        return arrowAngle();
    }

    GameObject* canvas = nullptr;
    GameObject* arrow = nullptr;
    GameObject* questTime = nullptr;
    GameObject* lot = nullptr;
    QuestManager* quests = nullptr;
};

float wrap(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

TEST_F(GpsTest, TheArrowPointsFromTheBusToTheLot) {
    struct Case {
        Vec3 lot;
        float angle;  // degrees, counter-clockwise (toward the left) positive
    };
    for (Case c : {Case{{0, 0, 100}, 0}, Case{{-100, 0, 0}, 90}, Case{{100, 0, 0}, -90},
                   Case{{-100, 0, 100}, 45}, Case{{70, 0, 40}, -60.255f}}) {
        SCOPED_TRACE(testing::Message() << c.lot.x << "," << c.lot.z);
        EXPECT_NEAR(wrap(gpsFor(c.lot)), c.angle, 0.05f);
        EXPECT_TRUE(arrow->activeSelf());
    }
}

TEST_F(GpsTest, ALotBehindShows180WithTheSignOfTheNearerWheel) {
    EXPECT_NEAR(gpsFor({-0.5f, 0, -100}), 180, 0.6f);  // nearer the left wheel
    EXPECT_NEAR(gpsFor({0.5f, 0, -100}), -180, 0.6f);  // nearer the right wheel
    EXPECT_NEAR(gpsFor({0, 0, -100}), -180, 0.01f);    // equally near: clockwise
}

TEST_F(GpsTest, TheArrowFollowsTheBusTurning) {
    lot->setPosition({0, 0, 100});
    bus->gameObject().setRotation(euler(0, 30, 0));  // turned right by 30 degrees
    frames(1);
    EXPECT_NEAR(arrowAngle(), 30, 0.05f);  // the lot is now to the left
}

TEST_F(GpsTest, TheArrowHidesWithin30MetresAndShowsAgainBeyond) {
    gpsFor({0, 0, 31});
    EXPECT_TRUE(arrow->activeSelf());
    gpsFor({0, 0, 29.9f});
    EXPECT_FALSE(arrow->activeSelf());
    gpsFor({0, 0, 40});
    EXPECT_TRUE(arrow->activeSelf());
}

TEST_F(GpsTest, OutsideRunningTheArrowKeepsItsLastState) {
    gpsFor({-100, 0, 0});
    const float before = arrowAngle();
    for (GameState s : {GameState::Paused, GameState::GettingFuel, GameState::LevelCompleted}) {
        gm->gameState = s;
        EXPECT_EQ(gpsFor({0, 0, 10}), before);
        EXPECT_TRUE(arrow->activeSelf());
    }
}

TEST_F(GpsTest, TheCountdownGroupIsShownAfterTheControllerHidItAtItsStart) {
    // The level controller hides the group during the same start-up pass.
    questTime->setActive(false);
    frames(1);
    EXPECT_TRUE(questTime->activeSelf());
}

TEST(QuestStart, QuestMarkersAreHiddenAndTheArrowStartsHidden) {
    openTestStore();
    SaveStore::instance().setInt("QuestCompleted_Hospital", 0);
    SaveStore::instance().setInt("QuestCompleted_School", 1);
    World world;
    GameObject* canvas = world.createObject("Canvas");
    GameObject* arrow = world.createObject("Gps", canvas);  // found by its path
    GameObject* hospital = world.createObject("Hospital");
    QuestMarker* marker = hospital->addComponent<QuestMarker>();
    GameObject* school = world.createObject("School");
    school->addComponent<QuestMarker>();
    auto* quests = world.createObject("Quests")->addComponent<QuestManager>();
    EXPECT_EQ(QuestManager::ins, quests);
    world.runFrame(0.02);
    EXPECT_FALSE(hospital->activeSelf());
    EXPECT_FALSE(school->activeSelf());
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_EQ(quests->gps.get(), arrow);
    ASSERT_EQ(quests->questMarkers.size(), 1u);  // the finished quest is left out
    EXPECT_EQ(quests->questMarkers[0].get(), marker);
    EXPECT_EQ(marker->reward, 100);
    EXPECT_EQ(marker->questString, "Someone got a health problem. Go to the hospital immediately.");
    world.clear();
    EXPECT_EQ(QuestManager::ins, nullptr);
}

}  // namespace
}  // namespace bd::test

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ObjectiveFixture.h"
#include "objectives/ParkChecker.h"
#include "objectives/ParkingBay.h"
#include "objectives/ParkingLot.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TemplateLibrary.h"

namespace bd::test {
namespace {

// A parking lot with three marked volumes, a cone, and a "NoCrash" kerb; a wall outside it.
class ParkCheckerTest : public ObjectiveFixture {
protected:
    ParkCheckerTest() {
        checker = bus->gameObject().addComponent<ParkChecker>();
        lot = world.createObject("Lot");
        lot->addComponent<ParkingLot>();
        for (const char* name : {"SpotA", "SpotB", "SpotC"}) {
            GameObject* s = world.createObject(name, lot);
            s->tag = "ParkingSpot";
            auto* box = s->addComponent<BoxCollider>();
            box->isTrigger = true;
            spots.push_back(box);
        }
        GameObject* other = world.createObject("Lamp", lot);  // a trigger of another kind
        otherTrigger = other->addComponent<BoxCollider>();
        otherTrigger->isTrigger = true;
        GameObject* group = world.createObject("Obstacles", lot);
        cone = world.createObject("Cone", group);
        kerb = world.createObject("Kerb", lot);
        kerb->tag = "NoCrash";
        wall = world.createObject("Wall");
        bus->gameObject().setPosition({0, 10, 0});
        gm->earnedCoins = 0;
    }

    // A hit on `obj` at `speed` (display unit), touching at height `contactY`.
    void hit(GameObject* obj, float speed, float contactY = 11) {
        bus->currentSpeed = speed;
        Collision c;
        c.gameObject = obj;
        c.contacts.push_back({Vec3{0, contactY, 2}, Vec3{0, 0, -1}, 0});
        checker->onCollisionEnter(c);
    }
    void enter(int i) { checker->onTriggerEnter(*spots[i]); }
    void leave(int i) { checker->onTriggerExit(*spots[i]); }

    ParkChecker* checker = nullptr;
    GameObject* lot = nullptr;
    std::vector<BoxCollider*> spots;
    BoxCollider* otherTrigger = nullptr;
    GameObject* cone = nullptr;
    GameObject* kerb = nullptr;
    GameObject* wall = nullptr;
};

TEST_F(ParkCheckerTest, AVolumeTouchedTwiceCountsOnce) {
    enter(0);
    enter(0);
    EXPECT_EQ(checker->parkingSpots, 1);
    EXPECT_EQ(checker->parkingSpotList.size(), 1u);
    EXPECT_TRUE(checker->parkingSpotEntered(&spots[0]->gameObject()));
    EXPECT_FALSE(checker->parkingSpotEntered(&spots[1]->gameObject()));
    EXPECT_EQ(gm->gameState, GameState::Running);
}

TEST_F(ParkCheckerTest, DrivingThroughTheVolumesOneAfterTheOtherNeverParks) {
    enter(0);
    leave(0);
    enter(1);
    leave(1);
    enter(0);
    leave(0);
    EXPECT_EQ(checker->parkingSpots, 0);
    EXPECT_TRUE(checker->parkingSpotList.empty());
    EXPECT_EQ(gm->gameState, GameState::Running);
    EXPECT_EQ(gm->earnedCoins, 0);
}

TEST_F(ParkCheckerTest, InsideTwoVolumesAtOnceParksWithTheBonusAtAnySpeed) {
    bus->currentSpeed = 40;
    enter(0);
    checker->onTriggerEnter(*otherTrigger);  // other triggers neither count nor park
    EXPECT_EQ(gm->gameState, GameState::Running);
    enter(1);
    EXPECT_EQ(checker->parkingSpots, 2);
    EXPECT_EQ(gm->earnedCoins, 100);
    EXPECT_EQ(gm->gameState, GameState::LevelCompletedAnimation);
    enter(2);  // the level is no longer running: nothing more is paid
    EXPECT_EQ(gm->earnedCoins, 100);
}

TEST_F(ParkCheckerTest, AThirdVolumeIsClampedToTwoAndParksAtOnce) {
    enter(0);
    checker->parkingSpots = 2;  // counted as two while the level had left Running
    checker->parkingSpotList.push_back(&spots[1]->gameObject());
    enter(2);
    EXPECT_EQ(checker->parkingSpots, 2);
    EXPECT_EQ(gm->earnedCoins, 100);
    EXPECT_EQ(gm->gameState, GameState::LevelCompletedAnimation);
}

TEST_F(ParkCheckerTest, AVolumeEnteredOutsideRunningIsNotCountedButLeavingItStillCounts) {
    enter(0);
    gm->gameState = GameState::Paused;
    enter(1);
    EXPECT_EQ(checker->parkingSpots, 1);
    leave(1);  // never counted: the count still drops, as the bus left a volume
    EXPECT_EQ(checker->parkingSpots, 0);
    leave(0);
    leave(0);
    EXPECT_EQ(checker->parkingSpots, 0);  // never below 0
    EXPECT_TRUE(checker->parkingSpotList.empty());
}

TEST_F(ParkCheckerTest, TheCrashSpeedGateIsSevenKmhOrItsMphTwin) {
    struct Case {
        int display;
        float speed;
        bool crash;
    };
    for (Case c : {Case{1, 6.9f, false}, Case{1, 7.0f, true}, Case{1, 45, true},
                   Case{2, 4.34f, false}, Case{2, 4.347f, true}, Case{2, 6.9f, true}}) {
        SCOPED_TRACE(testing::Message() << c.display << " " << c.speed);
        gm->crashCount = 0;
        checker->nextCrashTime = 0;
        world.service<AudioSystem>().mixer().clearLog();
        bus->speedDisplay = c.display;
        hit(cone, c.speed);
        EXPECT_EQ(gm->crashCount, c.crash ? 1 : 0);
        EXPECT_EQ(played("crash"), c.crash ? 1 : 0);
        EXPECT_EQ(played("knock"), 0);
        // Below the gate the hit is ignored entirely: no cooldown, the next hit counts.
        if (!c.crash) {
            hit(cone, 7.5f);
            EXPECT_EQ(gm->crashCount, 1);
        }
    }
}

TEST_F(ParkCheckerTest, HitsWithinASecondMakeOneCrash) {
    hit(cone, 10);
    runFor(0.5);
    hit(cone, 10);
    EXPECT_EQ(gm->crashCount, 1);
    EXPECT_EQ(gm->levelStars, 2);
    runFor(0.55);
    hit(cone, 10);
    EXPECT_EQ(gm->crashCount, 2);
    runFor(1.05);
    hit(cone, 10);
    EXPECT_EQ(gm->crashCount, 3);
    EXPECT_EQ(gm->gameState, GameState::LevelFailedAnimation);
    runFor(1.05);
    hit(cone, 10);  // the level is over
    EXPECT_EQ(gm->crashCount, 3);
}

TEST_F(ParkCheckerTest, HitsOutsideAnyLotOrOnNoCrashObjectsOnlyKnock) {
    for (GameObject* target : {wall, kerb}) {
        SCOPED_TRACE(target->name);
        world.service<AudioSystem>().mixer().clearLog();
        checker->nextCrashTime = 0;
        hit(target, 200);
        EXPECT_EQ(gm->crashCount, 0);
        EXPECT_EQ(played("knock"), 1);
        EXPECT_EQ(played("crash"), 0);
        // A knock silences every collision for half a second, crashes included.
        runFor(0.3);
        hit(cone, 20);
        hit(target, 20);
        EXPECT_EQ(gm->crashCount, 0);
        EXPECT_EQ(played("knock"), 1);
        runFor(0.25);
        hit(target, 20);
        EXPECT_EQ(played("knock"), 2);
    }
}

TEST_F(ParkCheckerTest, ContactsBelowTheBusOriginAreSilent) {
    struct Case {
        float contactY;  // the bus's origin is at 10
        bool knock;
    };
    for (Case c : {Case{9.0f, false}, Case{9.5f, false}, Case{9.6f, true}, Case{12, true}}) {
        SCOPED_TRACE(c.contactY);
        world.service<AudioSystem>().mixer().clearLog();
        checker->nextCrashTime = 0;
        hit(wall, 30, c.contactY);
        EXPECT_EQ(played("knock"), c.knock ? 1 : 0);
        // A silent contact starts no cooldown.
        EXPECT_EQ(checker->nextCrashTime > world.time().time, c.knock);
    }
    checker->nextCrashTime = 0;
    Collision none;  // no contact point at all: nothing to judge by, nothing happens
    none.gameObject = wall;
    bus->currentSpeed = 30;
    checker->onCollisionEnter(none);
    EXPECT_EQ(checker->nextCrashTime, 0);
}

TEST_F(ParkCheckerTest, CollisionsOutsideRunningAreIgnored) {
    for (GameState s : {GameState::Paused, GameState::GettingFuel, GameState::LevelCompleted}) {
        gm->gameState = s;
        hit(cone, 30);
        hit(wall, 30);
    }
    EXPECT_EQ(gm->crashCount, 0);
    EXPECT_EQ(played("knock") + played("crash"), 0);
}

// The bus's body really drives into a cone, forward and in reverse.
TEST_F(ParkCheckerTest, ARealHitCrashesInBothDirections) {
    for (float dir : {1.0f, -1.0f}) {
        SCOPED_TRACE(dir);
        gm->crashCount = 0;
        checker->nextCrashTime = 0;
        GameObject* c = world.createObject("RealCone", lot);
        c->setPosition({0, 10.5f, dir * 9});
        c->addComponent<BoxCollider>()->setSize({0.5f, 1, 0.5f});
        bus->gameObject().setPosition({0, 10, 0});
        auto* box = bus->gameObject().getComponent<BoxCollider>();
        if (!box) box = bus->gameObject().addComponent<BoxCollider>();
        box->setSize({2.5f, 2, 12});
        box->setCenter({0, 1, 0});
        auto* body = bus->gameObject().getComponent<Rigidbody>();
        if (!body) body = bus->gameObject().addComponent<Rigidbody>();
        body->mass = 12000;
        body->useGravity = false;
        body->setVelocity({0, 0, dir * 7.5f / 3.6f / 1.5f});  // 7.5 km/h as displayed
        bus->currentSpeed = 7.5f;                             // what the bus shows, never negative
        runFor(3);
        EXPECT_EQ(gm->crashCount, 1);
        world.destroy(c);
        body->setVelocity({0, 0, 0});
        frames(1);
    }
}

// Each real bus in the real bay (a lot's ParkingSpace): it stands still with its middle at the
// bay's middle, moved sideways and turned. It parks only inside the lines: at most 0.3 m over
// at any corner and within 8 degrees of square.
struct BayCase {
    int bus;
    float offset;  // metres sideways
    float angle;   // degrees
};

void PrintTo(const BayCase& c, std::ostream* os) {
    *os << "Bus" << c.bus << " " << c.offset << " m " << c.angle << " deg";
}

class ParkInTheBayTest : public ObjectiveFixture, public ::testing::WithParamInterface<BayCase> {
protected:
    GameObject* instantiate(const std::string& name) {
        Template t;
        SceneProblems problems;
        EXPECT_TRUE(TemplateLibrary::instance().find(name, t, problems))
            << (problems.empty() ? name : problems.front().text());
        return world.instantiate(t);
    }
};

TEST_P(ParkInTheBayTest, ParksOnlyInsideTheLines) {
    const BayCase c = GetParam();
    GameObject* lot = world.createObject("Lot");
    lot->addComponent<ParkingLot>();
    GameObject* space = instantiate("objectives/ParkingSpace");
    ASSERT_NE(space, nullptr);
    space->setParent(lot, true);
    const ParkingBay* bay = space->getComponent<ParkingBay>();
    ASSERT_NE(bay, nullptr);

    GameObject* busObj = instantiate("buses/Bus" + std::to_string(c.bus));
    ASSERT_NE(busObj, nullptr);
    auto* body = busObj->getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->setKinematic(true);
    const BoxCollider* box = busObj->getComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_LE(box->size.z, bay->length) << "the bay is shorter than the bus";
    // The footprint's middle at the bay's middle, moved sideways, the bus turned about it.
    busObj->setEulerAngles({0, c.angle, 0});
    const Vec3 middle{c.offset, 0.2f, bay->length / 2};
    busObj->setPosition(middle - busObj->rotation() * Vec3{box->center.x, 0, box->center.z});
    frames(3);

    const bool inside = c.angle <= 5 && (c.offset <= 0.3f || c.angle == 0);
    const bool expected = inside && c.offset < 2;
    ParkChecker* checker = busObj->getComponent<ParkChecker>();
    ASSERT_NE(checker, nullptr);
    // Both volumes touched, as the old rule asked, except by a bus both far aside and turned.
    if (c.offset < 2 || c.angle == 0) {
        EXPECT_EQ(checker->parkingSpots, 2);
    }
    EXPECT_EQ(gm->gameState == GameState::LevelCompletedAnimation, expected);
    EXPECT_EQ(gm->earnedCoins, expected ? ParkChecker::kParkingBonus : 0);
}

// A bus that came into the volumes askew parks the moment it stands square in the lines,
// without leaving and entering them again.
TEST_F(ParkInTheBayTest, ABusThatStraightensUpInTheBayParks) {
    GameObject* lot = world.createObject("Lot");
    lot->addComponent<ParkingLot>();
    instantiate("objectives/ParkingSpace")->setParent(lot, true);
    GameObject* busObj = instantiate("buses/Bus0");
    busObj->getComponent<Rigidbody>()->setKinematic(true);
    busObj->setEulerAngles({0, 15, 0});
    busObj->setPosition({0, 0.2f, 10});
    frames(3);
    EXPECT_EQ(busObj->getComponent<ParkChecker>()->parkingSpots, 2);
    EXPECT_EQ(gm->gameState, GameState::Running);
    busObj->setEulerAngles({0, 3, 0});
    frames(2);
    EXPECT_EQ(gm->gameState, GameState::LevelCompletedAnimation);
    EXPECT_EQ(gm->earnedCoins, ParkChecker::kParkingBonus);
}

std::vector<BayCase> bayCases() {
    std::vector<BayCase> cases;
    for (int bus = 0; bus < 5; ++bus)
        for (float offset : {0.0f, 0.3f, 1.0f, 2.2f})
            for (float angle : {0.0f, 5.0f, 15.0f}) cases.push_back({bus, offset, angle});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryBus, ParkInTheBayTest, ::testing::ValuesIn(bayCases()));

}  // namespace
}  // namespace bd::test

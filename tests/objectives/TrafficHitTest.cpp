// The bus hitting cars of the traffic: at the crash speed gate a car is a crash wherever it
// is (it belongs to no parking lot), and a police car, hit at any speed, brings the police.
#include <gtest/gtest.h>

#include <vector>

#include "ObjectiveFixture.h"
#include "objectives/AICarManager.h"
#include "objectives/ParkChecker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/traffic/TrafficCar.h"

namespace bd::test {
namespace {

class TrafficHitTest : public ObjectiveFixture {
protected:
    TrafficHitTest() {
        checker = bus->gameObject().addComponent<ParkChecker>();
        bus->gameObject().setPosition({0, 10, 0});
        car = trafficCar("Hatchback");
        police = trafficCar("PoliceCar");
        police->addComponent<AICarManager>()->isPolice = true;
        ambulance = trafficCar("Ambulance");
        ambulance->addComponent<AICarManager>()->isAmbulance = true;
        frames(1);
    }

    GameObject* trafficCar(const char* name) {
        GameObject* c = world.createObject(name);
        c->setPosition({0, 10, 8});
        c->addComponent<TrafficCar>();
        world.createObject("DriverSpawn", c);
        return c;
    }
    // A hit on `obj` at `speed` (display unit).
    void hit(GameObject* obj, float speed) {
        bus->currentSpeed = speed;
        Collision c;
        c.gameObject = obj;
        c.contacts.push_back({Vec3{0, 11, 2}, Vec3{0, 0, -1}, 0});
        checker->onCollisionEnter(c);
    }

    ParkChecker* checker = nullptr;
    GameObject* car = nullptr;
    GameObject* police = nullptr;
    GameObject* ambulance = nullptr;
};

TEST_F(TrafficHitTest, ATrafficCarHitAtTheCrashGateIsACrash) {
    struct Case {
        int display;
        float speed;
        bool crash;
    };
    for (Case c : {Case{1, 6.9f, false}, Case{1, 7.0f, true}, Case{1, 60, true},
                   Case{2, 4.34f, false}, Case{2, 4.347f, true}}) {
        for (GameObject* target : {car, ambulance}) {
            SCOPED_TRACE(testing::Message() << target->name << " " << c.display << " " << c.speed);
            gm->crashCount = 0;
            checker->nextCrashTime = 0;
            world.service<AudioSystem>().mixer().clearLog();
            bus->speedDisplay = c.display;
            hit(target, c.speed);
            EXPECT_EQ(gm->crashCount, c.crash ? 1 : 0);
            EXPECT_EQ(played("crash"), c.crash ? 1 : 0);
            EXPECT_EQ(gm->gameState, GameState::Running);
        }
    }
}

TEST_F(TrafficHitTest, HitsOnTrafficCarsWithinASecondMakeOneCrash) {
    hit(car, 20);
    runFor(0.9);
    hit(ambulance, 20);
    EXPECT_EQ(gm->crashCount, 1);
    runFor(0.15);
    hit(car, 20);
    EXPECT_EQ(gm->crashCount, 2);
}

// A part of a car (its body's own collider) counts as the car.
TEST_F(TrafficHitTest, APartOfATrafficCarCountsAsTheCar) {
    GameObject* part = world.createObject("Body", car);
    hit(part, 20);
    EXPECT_EQ(gm->crashCount, 1);
    GameObject* policePart = world.createObject("Body", police);
    hit(policePart, 20);
    EXPECT_EQ(gm->gameState, GameState::StartPoliceCrashAnimation);
    EXPECT_EQ(gm->crashAnimationCar.get(), police) << "the car itself, with its DriverSpawn";
}

TEST_F(TrafficHitTest, APoliceCarHitAtAnySpeedBringsThePoliceInsteadOfACrash) {
    for (float speed : {1.0f, 60.0f}) {
        SCOPED_TRACE(speed);
        gm->gameState = GameState::Running;
        gm->cancelInvoke();
        world.service<AudioSystem>().mixer().clearLog();
        hit(police, speed);
        EXPECT_EQ(gm->gameState, GameState::StartPoliceCrashAnimation);
        EXPECT_EQ(gm->crashAnimationCar.get(), police);
        ASSERT_EQ(gm->crashCollision.contacts.size(), 1u);
        EXPECT_EQ(gm->crashCount, 0);
        EXPECT_EQ(played("crash"), 0);
        EXPECT_TRUE(gm->isInvoking("OnPoliceCrashAnimation"));
    }
}

TEST_F(TrafficHitTest, OnlyAPoliceCarOfTheTrafficBringsThePolice) {
    // An object with police marks that is no traffic car (a parked prop) is no police car.
    GameObject* prop = world.createObject("PoliceProp");
    prop->addComponent<AICarManager>()->isPolice = true;
    hit(prop, 20);
    EXPECT_EQ(gm->gameState, GameState::Running);
    // Nor is a police car hit while the level is not running.
    for (GameState s :
         {GameState::Paused, GameState::LevelCompletedAnimation, GameState::LevelFailedAnimation}) {
        gm->gameState = s;
        hit(police, 20);
        EXPECT_EQ(gm->gameState, s);
        hit(car, 20);
    }
    EXPECT_EQ(gm->crashCount, 0);
}

}  // namespace
}  // namespace bd::test

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ObjectiveFixture.h"
#include "objectives/BusStop.h"
#include "objectives/Passenger.h"
#include "objectives/PassengerSpawnPoint.h"
#include "objectives/TriggerRelay.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace bd::test {
namespace {

// A stop at the origin with `spawnPoints` places, an arrival zone with its marker, and one
// passenger figure to choose from.
class BusStopTest : public ObjectiveFixture {
protected:
    BusStop* makeStop(int spawnPoints) {
        GameObject* root = world.createObject("Stop");
        GameObject* trigger = world.createObject("Trigger", root);
        trigger->setLocalPosition({0, 0, 2});
        auto* zone = trigger->addComponent<BoxCollider>();
        zone->isTrigger = true;
        zone->setSize({10, 3, 3});
        auto* relay = trigger->addComponent<TriggerRelay>();
        relay->target = root;
        relay->operation = "OnBusStopEnter";
        relay->exitOperation = "OnBusStopExit";
        marker = trigger->addComponent<MeshRenderer>();
        marker->setEnabled(false);
        GameObject* points = world.createObject("SpawnPoints", root);
        for (int i = 0; i < spawnPoints; ++i) {
            GameObject* p = world.createObject("Spot" + std::to_string(i), points);
            p->setLocalPosition({static_cast<float>(i) - 2, 0.15f, -1});
            p->addComponent<PassengerSpawnPoint>();
        }
        BusStop* stop = root->addComponent<BusStop>();
        stop->passengerTemplates.push_back(
            Template::fromFunction("Figure", [](World& w, GameObject* parent) {
                GameObject* o = w.createObject("Figure", parent);
                o->addComponent<Passenger>();
                return o;
            }));
        return stop;
    }
    void busAt(float z) { bus->gameObject().setPosition({0, 0, z}); }
    int figures() { return static_cast<int>(world.findObjectsOfType<Passenger>(true).size()); }

    MeshRenderer* marker = nullptr;
};

TEST_F(BusStopTest, LevelOneAlwaysBoardsFivePassengersInTwoPlusFiveSecondsForFiveFares) {
    for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
        SCOPED_TRACE(seed);
        Random::setSeed(seed);
        gm->earnedCoins = 0;
        gm->passengersOnBoard = 0;
        gm->targetCoins = 1000;  // boarding alone does not end the level here
        BusStop* stop = makeStop(7);
        busAt(140);
        runFor(0.6);
        ASSERT_TRUE(stop->initialized);
        EXPECT_EQ(stop->getPassengerCount(), 5);
        EXPECT_EQ(stop->passengers.size(), 5u);
        EXPECT_EQ(figures(), 5);
        // Each figure stands at its place, in hierarchy order, and is a child of the stop.
        EXPECT_EQ(stop->passengers[2]->position(), (Vec3{0, 0.15f, -1}));
        EXPECT_EQ(stop->passengers[2]->parent(), &stop->gameObject());

        stop->OnBusStopEnter();
        EXPECT_TRUE(stop->busEntered);
        EXPECT_TRUE(gm->loadingPassengers);
        EXPECT_FALSE(stop->gameObject().find("Trigger")->activeSelf());
        const double arrived = world.time().time;
        std::vector<int> fares;
        for (double t : {1.9, 2.1, 3.1, 4.1, 5.1, 6.1, 6.9}) {
            runFor(arrived + t - world.time().time);
            fares.push_back(gm->earnedCoins);
        }
        EXPECT_EQ(fares, (std::vector<int>{0, 10, 20, 30, 40, 50, 50}));
        EXPECT_TRUE(gm->loadingPassengers);  // the doors close only after the last wait
        runFor(arrived + 7.1 - world.time().time);
        EXPECT_FALSE(gm->loadingPassengers);
        EXPECT_TRUE(stop->passengersLoaded);
        EXPECT_EQ(stop->getPassengerCount(), 0);
        EXPECT_TRUE(stop->passengers.empty());
        EXPECT_EQ(gm->passengersOnBoard, 5);
        EXPECT_EQ(figures(), 0);
        world.destroy(&stop->gameObject());
        frames(1);
    }
}

TEST_F(BusStopTest, OneSpawnPointStopOutsideLevelOneIsNeverFilledAndItsArrivalInformsNobody) {
    gm->currentLevelIndex = 4;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Random::setSeed(seed);
        BusStop* stop = makeStop(1);
        stop->initPassengers();
        EXPECT_EQ(stop->getPassengerCount(), 0);
        world.destroy(&stop->gameObject());
        frames(1);
    }
    BusStop* stop = makeStop(1);
    busAt(5);
    runFor(0.6);
    EXPECT_TRUE(stop->initialized);
    EXPECT_EQ(figures(), 0);
    EXPECT_FALSE(marker->enabled());
    stop->OnBusStopEnter();
    runFor(10);
    EXPECT_TRUE(stop->passengersLoaded);
    EXPECT_FALSE(gm->loadingPassengers);
    EXPECT_EQ(gm->earnedCoins, 0);
    EXPECT_EQ(gm->passengersOnBoard, 0);
    EXPECT_EQ(played("door"), 0);
}

TEST_F(BusStopTest, OutsideRunningTheStopNeitherFillsNorTouchesItsMarker) {
    for (GameState s : {GameState::Paused, GameState::Loading, GameState::GettingFuel,
                        GameState::LevelCompletedAnimation, GameState::LevelFailed}) {
        SCOPED_TRACE(std::string(gameStateName(s)));
        gm->gameState = s;
        BusStop* stop = makeStop(7);
        busAt(10);
        for (bool shown : {false, true}) {
            marker->setEnabled(shown);
            runFor(1.1);
            EXPECT_FALSE(stop->initialized);
            EXPECT_EQ(figures(), 0);
            EXPECT_EQ(marker->enabled(), shown);
        }
        // Back to driving, the first check fills it at once.
        gm->gameState = GameState::Running;
        runFor(0.1);
        EXPECT_EQ(stop->getPassengerCount(), 5);
        world.destroy(&stop->gameObject());
        frames(1);
    }
}

TEST_F(BusStopTest, MarkerShowsWithin60MetresOfAFilledStopOnly) {
    BusStop* stop = makeStop(7);
    struct Step {
        float z;
        bool shown;
    };
    for (Step s :
         {Step{100, false}, Step{59, true}, Step{61, false}, Step{30, true}, Step{149, false}}) {
        SCOPED_TRACE(s.z);
        busAt(s.z);
        runFor(0.5);
        EXPECT_EQ(marker->enabled(), s.shown);
    }
    // Served: nobody waits, so the marker stays hidden however near the bus is.
    stop->OnBusStopEnter();
    runFor(7.5);
    EXPECT_EQ(stop->getPassengerCount(), 0);
    busAt(5);
    runFor(1);
    EXPECT_FALSE(marker->enabled());

    gm->currentLevelIndex = 2;
    BusStop* empty = makeStop(1);
    (void)empty;
    busAt(5);
    runFor(1);
    EXPECT_FALSE(marker->enabled());
}

TEST_F(BusStopTest, ReachingTheTargetDuringBoardingDoesNotEndItEarly) {
    gm->targetCoins = 10;  // the first fare already reaches it
    BusStop* stop = makeStop(5);
    busAt(20);
    runFor(0.6);
    stop->OnBusStopEnter();
    runFor(2.5);
    EXPECT_EQ(gm->earnedCoins, 10);
    EXPECT_EQ(gm->gameState, GameState::Running);
    runFor(4);
    EXPECT_EQ(gm->earnedCoins, 50);
    EXPECT_EQ(gm->gameState, GameState::Running);
    runFor(1);
    EXPECT_EQ(gm->gameState, GameState::LevelCompletedAnimation);
    EXPECT_EQ(gm->passengersOnBoard, 5);
}

TEST_F(BusStopTest, FiguresOfABusThatNeverArrivesStayAndAreNotRerolled) {
    gm->currentLevelIndex = 3;
    Random::setSeed(5);
    BusStop* stop = makeStop(7);
    busAt(120);
    runFor(0.6);
    std::vector<GameObject*> first;
    for (auto& p : stop->passengers) first.push_back(p.get());
    busAt(500);
    runFor(3);
    busAt(100);
    runFor(3);
    std::vector<GameObject*> later;
    for (auto& p : stop->passengers) later.push_back(p.get());
    EXPECT_EQ(later, first);
    EXPECT_LE(stop->getPassengerCount(), 6);  // at most one fewer than its places
}

TEST_F(BusStopTest, AServedStopRefillsAfterItsResetAndItsZoneIsArmedAgain) {
    gm->targetCoins = 1000;  // the level goes on after the boarding
    BusStop* stop = makeStop(7);
    busAt(10);
    runFor(0.6);
    stop->OnBusStopEnter();
    EXPECT_TRUE(stop->isInvoking("resetBusStop"));
    GameObject* trigger = stop->gameObject().find("Trigger");
    runFor(119);
    EXPECT_TRUE(stop->busEntered);  // not before 120 s
    EXPECT_FALSE(trigger->activeSelf());
    runFor(182.5);  // the reset comes by 300 s and the next check refills
    EXPECT_FALSE(stop->busEntered);
    EXPECT_TRUE(stop->initialized);
    EXPECT_TRUE(stop->passengersLoaded);  // the reset keeps this mark
    EXPECT_EQ(stop->getPassengerCount(), 5);
    EXPECT_TRUE(trigger->activeSelf());
}

// The bus drives through the zone at 36 km/h: no arrival. It comes back, brakes and stands in
// the zone: one arrival, once it stands.
TEST_F(BusStopTest, ABusDrivingThroughNeverArrivesAndOneThatStandsInTheZoneArrivesOnce) {
    BusStop* stop = makeStop(7);
    auto* body = bus->gameObject().addComponent<Rigidbody>();
    body->isKinematic = true;
    bus->gameObject().addComponent<BoxCollider>()->setSize({2.5f, 3, 12});
    GameObject* car = world.createObject("Car");  // not the bus: never an arrival
    car->setPosition({-20, 1.5f, 2});             // ahead of the bus, it reaches the zone first
    car->addComponent<BoxCollider>()->setSize({1.8f, 1.4f, 4});
    car->addComponent<Rigidbody>()->isKinematic = true;

    bus->gameObject().setPosition({-40, 0, 2});
    runFor(0.6);
    ASSERT_EQ(stop->getPassengerCount(), 5);
    int arrivals = 0;
    auto drive = [&](float step, int frameCount, float kmh) {
        bus->currentSpeed = kmh;
        for (int i = 0; i < frameCount; ++i) {
            bus->gameObject().translate({step, 0, 0}, true);
            car->translate({step, 0, 0}, true);
            const bool before = stop->busEntered;
            frames(1);
            arrivals += !before && stop->busEntered;
        }
    };
    drive(0.2f, 400, 36);  // through the zone (x -5..5) and 40 m beyond it
    EXPECT_EQ(arrivals, 0);
    EXPECT_FALSE(gm->loadingPassengers);
    EXPECT_EQ(gm->earnedCoins, 0);
    drive(-0.2f, 200, 36);  // back into the zone, braking to a stand at x = 0
    EXPECT_EQ(arrivals, 0);
    bus->currentSpeed = 4.9f;
    frames(2);
    EXPECT_EQ(arrivals + stop->busEntered, 1);
    EXPECT_TRUE(gm->loadingPassengers);
    runFor(10);
    EXPECT_EQ(gm->earnedCoins, 50);
}

// An arrival counts below 5 km/h, or 3.105 mph: the same speed in both units.
TEST_F(BusStopTest, TheBusArrivesOnlyWhenItStandsInTheZone) {
    struct Case {
        int display;
        float speed;
        bool arrives;
    };
    for (const Case c : {Case{1, 0, true}, Case{1, 4.9f, true}, Case{1, 5, false},
                         Case{1, 90, false}, Case{2, 3.1f, true}, Case{2, 3.2f, false}}) {
        SCOPED_TRACE(testing::Message() << c.speed << (c.display == 2 ? " mph" : " km/h"));
        gm->targetCoins = 1000;  // boarding does not end the level here
        BusStop* stop = makeStop(7);
        busAt(2);
        runFor(0.6);
        bus->speedDisplay = c.display;
        bus->currentSpeed = c.speed;
        stop->OnBusStopEnter();  // the zone's relay: the bus drove in
        runFor(0.1);
        EXPECT_EQ(stop->busEntered, c.arrives);
        EXPECT_EQ(gm->loadingPassengers, c.arrives);
        // A bus that leaves without standing never arrives on this visit.
        stop->OnBusStopExit();
        bus->currentSpeed = 0;
        runFor(0.1);
        EXPECT_EQ(stop->busEntered, c.arrives);
        runFor(8);
        gm->loadingPassengers = false;
        world.destroy(&stop->gameObject());
        frames(1);
    }
}

// The passengers walk to the bus's front door and each boards there at its turn: 2 s after the
// doors open, then one a second.
TEST_F(BusStopTest, PassengersWalkToTheFrontDoorAndBoardThere) {
    BusStop* stop = makeStop(7);
    // The bus stands in the zone heading +x (the stop's traffic), its front door 4 m ahead of
    // its origin on the kerb side (-z).
    bus->gameObject().setPosition({-1, 0, 2});
    bus->gameObject().setEulerAngles({0, 90, 0});
    GameObject* door = world.createObject("FrontDoor", &bus->gameObject());
    door->setLocalPosition({1.25f, 0.8f, 4});
    bus->doors.push_back(door);
    const Vec3 doorAt = door->position();
    EXPECT_NEAR(doorAt.x, 3, 1e-4);
    EXPECT_NEAR(doorAt.z, 0.75f, 1e-4);
    runFor(0.6);
    ASSERT_EQ(stop->passengers.size(), 5u);
    const Vec3 farEnd = stop->passengers.front()->position();

    stop->OnBusStopEnter();
    const double arrived = world.time().time;
    for (int turn = 0; turn < 5; ++turn) {
        SCOPED_TRACE(turn);
        // Just before its turn the next passenger stands at the door, beside the bus.
        runFor(arrived + 2 + turn - 0.05 - world.time().time);
        ASSERT_EQ(stop->passengers.size(), static_cast<std::size_t>(5 - turn));
        const Vec3 at = stop->passengers.front()->position();
        EXPECT_LT(std::hypot(at.x - doorAt.x, at.z - (doorAt.z - 0.6f)), 0.15f);
        EXPECT_NEAR(at.y, 0.15f, 1e-4);  // on the pavement all the way
        EXPECT_EQ(gm->earnedCoins, 10 * turn);
        runFor(0.1);
        EXPECT_EQ(gm->earnedCoins, 10 * (turn + 1));
    }
    EXPECT_GT(distance(farEnd, doorAt), 4);  // the first came from the far end of the stop
}

TEST_F(BusStopTest, LevelOneStopWithTooFewPlacesStillHoldsFiveAndSaysSo) {
    std::vector<std::string> errors;
    Log::setSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    BusStop* stop = makeStop(3);
    stop->initPassengers();
    Log::setSink(nullptr);
    EXPECT_EQ(stop->getPassengerCount(), 5);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Stop"), std::string::npos);

    SceneProblems problems;
    BusStop::checkScene(world, "city.json", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].where, "Stop");
    EXPECT_NE(problems[0].reason.find("3 passenger spawn points"), std::string::npos);
}

}  // namespace
}  // namespace bd::test

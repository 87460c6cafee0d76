/*
 * Builds each objective template from the template library into the fixture's world and checks the
 * objects that come out. The tests share one helper that looks a template up, reports its problems
 * and instantiates it. Most then read components straight off the new object, while the last one
 * places the fixture's bus in a built lot and runs frames until the game state shows whether it
 * parked.
 */
#include <gtest/gtest.h>

#include <string>

#include "ObjectiveFixture.h"
#include "objectives/BusStop.h"
#include "objectives/GasStation.h"
#include "objectives/ParkChecker.h"
#include "objectives/ParkingLot.h"
#include "objectives/Passenger.h"
#include "objectives/PassengerSpawnPoint.h"
#include "objectives/TriggerRelay.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TemplateLibrary.h"

namespace bd::test {
namespace {

class ObjectiveTemplates : public ObjectiveFixture {
protected:
    // Uses EXPECT and ADD_FAILURE because gtest's ASSERT macros cannot return from a function with
    // a result. A reported problem fails the test even when an object is still built; an empty
    // template gives null, so callers assert on the result before using it.
    GameObject* build(const std::string& name) {
        Template t;
        SceneProblems problems;
        EXPECT_TRUE(TemplateLibrary::instance().find(name, t, problems)) << name;
        for (const SceneProblem& p : problems) ADD_FAILURE() << p.text();
        if (!t) return nullptr;
        return world.instantiate(t);
    }
};

TEST_F(ObjectiveTemplates, EveryTemplateBuildsWithoutFaults) {
    for (const char* name :
         {"objectives/BusStop", "objectives/PassengerCommuter", "objectives/PassengerStudent",
          "objectives/PassengerShopper", "objectives/PassengerElder", "objectives/PassengerWorker",
          "objectives/PassengerLocal", "objectives/GasStation", "objectives/ParkingSpot",
          "objectives/ParkingSpace", "objectives/Cone", "objectives/Barrier",
          "objectives/ParkedCar", "objectives/ParkedCarRed", "objectives/ParkingLot"}) {
        SCOPED_TRACE(name);
        GameObject* o = build(name);
        ASSERT_NE(o, nullptr);
        // The prefix picks out the six figures; names such as ParkingSpot do not match it.
        if (std::string(name).starts_with("objectives/Passenger")) {
            EXPECT_NE(o->getComponent<Passenger>(), nullptr);
        }
    }
}

TEST_F(ObjectiveTemplates, BusStopPassesTheSceneCheckAndFillsFromItsOwnFigures) {
    GameObject* stop = build("objectives/BusStop");
    ASSERT_NE(stop, nullptr);
    SceneProblems problems;
    checkObjectiveScene(world, "test", problems);
    for (const SceneProblem& p : problems) ADD_FAILURE() << p.text();

    BusStop* bs = stop->getComponent<BusStop>();
    // One spawn point at least for each of the five passengers expected below.
    EXPECT_GE(bs->spawnPoints().size(), 5u);
    EXPECT_EQ(bs->passengerTemplates.size(), 6u);
    auto* relay = stop->find("Trigger")->getComponent<TriggerRelay>();
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(relay->target.get(), stop);
    bs->initPassengers();
    EXPECT_EQ(bs->getPassengerCount(), 5);
    for (auto& p : bs->passengers) EXPECT_NE(p->getComponent<Passenger>(), nullptr);
}

TEST_F(ObjectiveTemplates, ParkingPiecesCarryWhatTheCheckerAndTheControllerLookFor) {
    GameObject* lot = build("objectives/ParkingLot");
    ASSERT_NE(lot, nullptr);
    ParkingLot* pl = lot->getComponent<ParkingLot>();
    ASSERT_NE(pl, nullptr);
    EXPECT_EQ(pl->spawnPoint.get(), lot->find("SpawnPoint"));
    int spots = 0;
    for (GameObject* o : world.findObjectsWithTag("ParkingSpot")) {
        auto* box = o->getComponent<BoxCollider>();
        // The product of the three conditions counts as 0 or 1, so a tagged object without a
        // trigger box, or outside this lot, adds nothing.
        spots += box && box->isTrigger && o->isChildOf(lot);
    }
    EXPECT_EQ(spots, 2);

    GameObject* station = build("objectives/GasStation");
    ASSERT_NE(station, nullptr);
    ASSERT_NE(station->getComponent<GasStation>(), nullptr);
    EXPECT_TRUE(station->getComponent<BoxCollider>()->isTrigger);
}

}  // namespace
}  // namespace bd::test

namespace bd::test {
namespace {

// A 12 m bus body set down in the model bay: parked only when it stands wholly inside.
TEST_F(ObjectiveTemplates, TheBayParksABusWhollyInsideItAndNoOther) {
    struct Case {
        float middle;  // the bus's middle along the bay, metres from its open end
        bool parked;
    };
    // The 20 m bay's volumes lie at 3..7 and 13..17 m: a 12 m bus reaches both with its middle
    // between 7 and 13 m, and stands inside the lines all that way.
    for (Case c : {Case{7.5f, true}, Case{10, true}, Case{12.5f, true}, Case{6.5f, false},
                   Case{13.5f, false}}) {
        // With 6 m of bus on either side, a middle of 7.5 covers 1.5..13.5 and meets both volumes;
        // 6.5 ends at 12.5, short of the far one, and 13.5 begins at 7.5, past the near one.
        SCOPED_TRACE(c.middle);
        // A parked case leaves the level completed, which would make the next case look parked
        // too.
        gm->gameState = GameState::Running;
        GameObject* lot = build("objectives/ParkingLot");
        ASSERT_NE(lot, nullptr);
        GameObject* space = lot->find("Space");
        GameObject& b = bus->gameObject();
        auto* box = b.getComponent<BoxCollider>();
        // The same bus serves all the cases, so its body is added only on the first pass.
        if (!box) {
            box = b.addComponent<BoxCollider>();
            box->setSize({2.5f, 2.6f, 12});
            box->setCenter({0, 1.8f, 0});
            b.addComponent<Rigidbody>()->isKinematic = true;
        }
        b.setPosition(space->transformPoint({0, 0, c.middle}));
        frames(3);  // the lot gives the bus its checker, the volumes report the bus
        EXPECT_EQ(gm->gameState == GameState::LevelCompletedAnimation, c.parked);
        // Each pass builds a new lot, which must not give the bus a second checker.
        EXPECT_EQ(b.getComponents<ParkChecker>().size(), 1u);
        b.setPosition({0, 0, -500});
        world.destroy(lot);
        frames(2);
    }
}

}  // namespace
}  // namespace bd::test

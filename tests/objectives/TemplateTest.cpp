#include <gtest/gtest.h>

#include <string>

#include "ObjectiveFixture.h"
#include "objectives/BusStop.h"
#include "objectives/GasStation.h"
#include "objectives/ParkingLot.h"
#include "objectives/Passenger.h"
#include "objectives/PassengerSpawnPoint.h"
#include "objectives/TriggerRelay.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/TemplateLibrary.h"

namespace bd::test {
namespace {

class ObjectiveTemplates : public ObjectiveFixture {
protected:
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
          "objectives/GasStation", "objectives/ParkingSpot", "objectives/ParkingSpace",
          "objectives/Cone", "objectives/Barrier", "objectives/ParkedCar",
          "objectives/ParkedCarRed", "objectives/ParkingLot"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(build(name), nullptr);
    }
}

TEST_F(ObjectiveTemplates, BusStopPassesTheSceneCheckAndFillsFromItsOwnFigures) {
    GameObject* stop = build("objectives/BusStop");
    ASSERT_NE(stop, nullptr);
    SceneProblems problems;
    checkObjectiveScene(world, "test", problems);
    for (const SceneProblem& p : problems) ADD_FAILURE() << p.text();

    BusStop* bs = stop->getComponent<BusStop>();
    EXPECT_GE(bs->spawnPoints().size(), 5u);
    EXPECT_EQ(bs->passengerTemplates.size(), 5u);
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

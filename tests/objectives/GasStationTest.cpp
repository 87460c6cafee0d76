#include <gtest/gtest.h>

#include "ObjectiveFixture.h"
#include "hud/AutomotiveGUI.h"
#include "objectives/GasStation.h"
#include "platform/physics/BoxCollider.h"

namespace bd::test {
namespace {

// A forecourt zone and a bus with half a tank, handed to the station's contact handlers.
class GasStationTest : public ObjectiveFixture {
protected:
    GasStationTest() {
        GameObject* dash = world.createObject("Dashboard", &bus->gameObject());
        gui = dash->addComponent<AutomotiveGUI>();
        gui->setEnabled(false);
        gui->fuelTarget = 0.5f;
        bus->automotiveGUI = gui;
        busCollider = bus->gameObject().addComponent<BoxCollider>();
        GameObject* s = world.createObject("GasStation");
        s->setPosition({0, -50, 0});  // out of the bus's way: contacts are handed in by hand
        auto* zone = s->addComponent<BoxCollider>();
        zone->isTrigger = true;
        station = s->addComponent<GasStation>();
    }
    // Steps with the bus at `speed`; true when refuelling began.
    bool stepAt(float speed) {
        bus->currentSpeed = speed;
        frames(1);
        return gm->gameState == GameState::GettingFuel;
    }

    AutomotiveGUI* gui = nullptr;
    BoxCollider* busCollider = nullptr;
    GasStation* station = nullptr;
};

TEST_F(GasStationTest, StoppingInTheZoneWhileRunningStartsRefuelling) {
    struct Case {
        int display;
        float speed;
        GameState state;
        bool refuel;
    };
    for (Case c :
         {Case{1, 4.9f, GameState::Running, true}, Case{1, 5.0f, GameState::Running, false},
          Case{2, 3.1f, GameState::Running, true}, Case{2, 3.105f, GameState::Running, false},
          Case{1, 0, GameState::Paused, false},
          Case{1, 0, GameState::LevelCompletedAnimation, false}}) {
        SCOPED_TRACE(testing::Message()
                     << c.display << " " << c.speed << " " << gameStateName(c.state));
        gm->gameState = c.state;
        bus->speedDisplay = c.display;
        station->onTriggerEnter(*busCollider);
        EXPECT_EQ(stepAt(c.speed), c.refuel);
        station->onTriggerExit(*busCollider);
    }
}

TEST_F(GasStationTest, OneStopAsksOnceAndTheBusMustMoveOnToAskAgain) {
    EXPECT_FALSE(stepAt(0));  // not in the zone
    station->onTriggerEnter(*busCollider);
    EXPECT_FALSE(stepAt(20));
    EXPECT_TRUE(stepAt(2));
    // Refuelled and driving again, still stopped in the zone: no second request.
    gm->gameState = GameState::Running;
    gui->fuelTarget = 0.5f;
    EXPECT_FALSE(stepAt(0));
    EXPECT_FALSE(stepAt(8));  // moving on...
    EXPECT_TRUE(stepAt(1));   // ...and stopping again asks again
    gm->gameState = GameState::Running;
    station->onTriggerExit(*busCollider);
    station->onTriggerEnter(*busCollider);
    EXPECT_TRUE(stepAt(0));  // a new visit
}

TEST_F(GasStationTest, OnlyTheBusCounts) {
    GameObject* car = world.createObject("Car");
    auto* carCollider = car->addComponent<BoxCollider>();
    station->onTriggerEnter(*carCollider);
    EXPECT_FALSE(stepAt(0));
    EXPECT_FALSE(station->busInside);
}

}  // namespace
}  // namespace bd::test

// A bus that already stands in a stop's arrival zone when the level starts running, in the
// real first city: the stop fills before the bus arrives, so its passengers board and pay.
#include <gtest/gtest.h>

#include "hud/CityFixture.h"
#include "objectives/BusStop.h"
#include "platform/physics/Rigidbody.h"

namespace bd::test {
namespace {

class StopFirstFrame : public CityFixture {};

TEST_F(StopFirstFrame, ABusStandingInTheZoneAtTheStartBoardsTheFilledStop) {
    loadCity(0, 1, /*untilRunning=*/false);
    BusStop* market = nullptr;
    for (BusStop* s : world.findObjectsOfType<BusStop>())
        if (s->gameObject().name == "MarketStop") market = s;
    ASSERT_NE(market, nullptr);
    // Before the level runs, the bus is put in the stop's zone, in the lane by the kerb.
    for (int i = 0; i < 600 && !level->bus; ++i) frame();
    ASSERT_TRUE(level->bus);
    ASSERT_NE(level->gameState, GameState::Running);
    auto standInZone = [&] {
        GameObject& b = level->bus->gameObject();
        b.setPosition({50, 0.2f, -3.3f});
        b.setRotation(euler({0, 90, 0}));
        if (auto* rb = b.getComponent<Rigidbody>()) rb->setVelocity({0, 0, 0});
    };
    standInZone();
    for (int i = 0; i < 60 * 20 && level->gameState != GameState::Running; ++i) {
        frame();
        if (level->gameState != GameState::Running) standInZone();
    }
    ASSERT_EQ(level->gameState, GameState::Running);
    for (int i = 0; i < 60 * 30 && !market->passengersLoaded; ++i) frame();
    EXPECT_TRUE(market->busEntered);
    EXPECT_TRUE(market->passengersLoaded);
    EXPECT_EQ(level->passengersOnBoard, BusStop::kLevelOnePassengers);
    EXPECT_EQ(level->gameState, GameState::LevelCompletedAnimation);
}

}  // namespace
}  // namespace bd::test

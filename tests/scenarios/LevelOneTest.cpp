// Level 1 in the real city, played from start to finish by the driver bot: once by parking in
// the marked bay, once by serving a stop until the coin target (five fares) is met.
#include <gtest/gtest.h>

#include "level/GameManager.h"
#include "objectives/BusStop.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "scenarios/ScenarioRun.h"
#include "vehicle/InputManager.h"
#include "vehicle/WheelDrive.h"

namespace bd::scenario {
namespace {

std::string describe(const RunResult& r) {
    return r.report.dump() + " (driver: " + r.botStatus + ")";
}

TEST(LevelOne, ParkingInTheBayCompletesTheLevel) {
    RunOptions o;
    o.autopilot = "park";
    RunResult r = runLevel(o);
    ASSERT_EQ(r.report["state"], "LevelCompleted") << describe(r);
    EXPECT_EQ(r.report["level"], 1);
    EXPECT_EQ(r.report["crashes"], 0) << describe(r);
    EXPECT_EQ(r.report["stars"], 3);
    // The parking bonus, and no fares: the bot keeps out of the stops' zones on its way.
    EXPECT_EQ(r.report["earnedCoins"], 100) << describe(r);
    EXPECT_EQ(r.report["passengersOnBoard"], 0);
    // Results paid: 100 earned + 3 stars x 10, no damage.
    EXPECT_EQ(r.report["coins"], 130) << describe(r);
}

TEST(LevelOne, FiveFaresAtAStopCompleteTheLevel) {
    RunOptions o;
    o.autopilot = "stops";
    RunResult r = runLevel(o);
    ASSERT_EQ(r.report["state"], "LevelCompleted") << describe(r);
    EXPECT_EQ(r.report["passengersOnBoard"], 5) << describe(r);
    EXPECT_EQ(r.report["earnedCoins"], 50);
    EXPECT_EQ(r.report["crashes"], 0);
    EXPECT_EQ(r.report["coins"], 80);  // 50 fares + 3 stars x 10
    // Boarding takes 2 s and 1 s a passenger, then 2 s to the results: well inside a minute.
    EXPECT_LT(r.report["gameTime"].get<double>(), 60.0);
}

// The bus drives past the market stop at about 40 km/h, along the lane through its zone: no
// doors open and nobody boards (the driver bot, which stands in the zone, serves stops).
TEST(LevelOne, ABusDrivingThroughAStopsZoneOpensNoDoors) {
    RunOptions o;
    o.maxSeconds = 12;
    o.stopWhenEnded = false;
    o.onRunning = [](World& w) {
        // The street to itself: a car or a person crossing ahead would stop the bus short.
        for (const char* name : {"Traffic", "Walkers"})
            if (GameObject* o = w.find(name)) o->setActive(false);
        WheelDrive* bus = GameManager::ins->bus.get();
        GameObject& b = bus->gameObject();
        b.setPositionAndRotation({10, b.position().y + 0.3f, -3.25f},
                                 Quat(Vec3{0, glm::radians(90.0f), 0}));
        b.getComponent<Rigidbody>()->setVelocity({11, 0, 0});
        b.getComponent<Rigidbody>()->setAngularVelocity({0, 0, 0});
    };
    o.everyFrame = [](World& world, Notes& notes) {
        GameManager* gm = GameManager::ins;
        WheelDrive* bus = gm->bus.get();
        const Vec3 p = bus->gameObject().position();
        const double now = world.time().time;
        if (notes.count("passedAt")) return;
        // The gas held near 40 km/h until the bus is past the zone (x 45..55).
        InputManager::ins->gasInputMobile = bus->currentSpeed < 40 ? 1.0f : 0.0f;
        if (gm->loadingPassengers) notes["doors opened while passing"] = 1;
        if (p.x > 45 && p.x < 55) notes["speed in the zone"] = bus->currentSpeed;
        for (BusStop* stop : world.findObjectsOfType<BusStop>())
            if (stop->gameObject().name == "MarketStop")
                notes["waiting"] = stop->getPassengerCount();
        if (p.x > 62) {
            notes["passedAt"] = now;
            notes["fares after passing"] = gm->earnedCoins;
        }
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.notes.count("passedAt"))
        << r.report.dump() << " " << ::testing::PrintToString(r.notes);
    EXPECT_GT(r.notes["speed in the zone"], 30);
    EXPECT_EQ(r.notes.count("doors opened while passing"), 0u);
    EXPECT_EQ(r.notes["fares after passing"], 0);
    EXPECT_EQ(r.notes["waiting"], 5);  // the stop was filled: there was someone to board
}

// The player pauses while the passengers board and keeps the pause window open until boarding
// is over: the fares are counted, and the level completes as soon as the pause is closed.
TEST(LevelOne, BoardingThatEndsInAPauseCompletesTheLevelOnceItRunsAgain) {
    RunOptions o;
    o.autopilot = "stops";
    double pausedAt = -1;
    o.everyFrame = [pausedAt](World& world, Notes& notes) mutable {
        GameManager* gm = GameManager::ins;
        const double now = world.time().time;
        if (pausedAt < 0 && gm->loadingPassengers && gm->gameState == GameState::Running) {
            gm->showPauseWindow();
            pausedAt = now;
            notes["pausedAt"] = now;
        }
        if (gm->gameState == GameState::Paused) {
            notes["fares in the pause"] = gm->earnedCoins;
            if (!gm->loadingPassengers) notes["boarded in the pause"] = 1;
            // Boarding takes 2 s and 1 s a passenger: over well within 10 s.
            if (now - pausedAt > 10) {
                gm->closePauseWindow();
                notes["closedAt"] = now;
            }
        }
        if (gm->gameState == GameState::LevelCompletedAnimation && !notes.count("completedAt"))
            notes["completedAt"] = now;
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.notes.count("pausedAt")) << describe(r);
    EXPECT_EQ(r.notes["boarded in the pause"], 1);
    EXPECT_EQ(r.notes["fares in the pause"], 50);
    ASSERT_EQ(r.report["state"], "LevelCompleted") << describe(r);
    EXPECT_EQ(r.report["passengersOnBoard"], 5) << describe(r);
    EXPECT_EQ(r.report["earnedCoins"], 50);
    ASSERT_TRUE(r.notes.count("completedAt")) << describe(r);
    EXPECT_NEAR(r.notes["completedAt"], r.notes["closedAt"], 0.05) << describe(r);
}

}  // namespace
}  // namespace bd::scenario

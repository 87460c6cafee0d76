#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ObjectiveFixture.h"
#include "hud/CityFixture.h"
#include "objectives/AutoBarrier.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TemplateLibrary.h"

namespace bd::test {
namespace {

// The barrier of the game's own template, its post at the origin and its boom across the way
// along -x; the clock starts at 0, so the boom moves from 1 s on.
class AutoBarrierTest : public ObjectiveFixture {
protected:
    AutoBarrierTest() {
        Template t;
        SceneProblems problems;
        EXPECT_TRUE(TemplateLibrary::instance().find("objectives/AutoBarrier", t, problems));
        for (const SceneProblem& p : problems) ADD_FAILURE() << p.text();
        GameObject* o = world.instantiate(t);
        barrier = o ? o->getComponentInChildren<AutoBarrier>() : nullptr;
    }
    float angle() const { return barrier->angle(); }
    BoxCollider* boom() const { return barrier->getComponent<BoxCollider>(); }

    AutoBarrier* barrier = nullptr;
};

TEST_F(AutoBarrierTest, SwingsAQuarterTurnInAboutFiveSecondsAndPausesThreeAtEachEnd) {
    ASSERT_NE(barrier, nullptr);
    ASSERT_EQ(barrier->gameObject().parent()->name, "Pivot");
    runFor(1.1);
    EXPECT_EQ(barrier->dir, 1);
    const float closed = angle();  // just under 360: the boom has begun to rise
    EXPECT_GT(closed, 357.0f);

    // Swinging up at 18 degrees a second: halfway after 2.5 s, up after about 5 s.
    runFor(2.4);
    EXPECT_NEAR(angle(), 315.0f, 1.0f);
    runFor(2.4);
    EXPECT_EQ(barrier->dir, 1);
    runFor(0.2);
    EXPECT_EQ(barrier->dir, 2);
    EXPECT_LE(angle(), AutoBarrier::kOpenAngle);
    EXPECT_GT(angle(), 269.0f);

    // The boom stands up for the 3 s pause, then comes down again in about 5 s.
    const float up = angle();
    runFor(2.9);
    EXPECT_EQ(barrier->dir, 2);
    EXPECT_FLOAT_EQ(angle(), up);
    runFor(0.2);
    EXPECT_EQ(barrier->dir, 3);
    runFor(4.7);
    EXPECT_EQ(barrier->dir, 3);
    runFor(0.3);
    EXPECT_EQ(barrier->dir, 4);
    EXPECT_GE(angle(), AutoBarrier::kClosedAngle);

    // After the pause down it rises again.
    runFor(3.1);
    EXPECT_EQ(barrier->dir, 1);
}

TEST_F(AutoBarrierTest, PausingFreezesTheBoomMidSwingAndItResumesFromThere) {
    ASSERT_NE(barrier, nullptr);
    runFor(3.5);  // 2.5 s into the first swing
    gm->gameState = GameState::Paused;
    const float mid = angle();
    EXPECT_NEAR(mid, 315.0f, 1.0f);
    runFor(4.0);
    EXPECT_FLOAT_EQ(angle(), mid);
    EXPECT_EQ(barrier->dir, 1);

    gm->gameState = GameState::Running;
    runFor(1.0);
    EXPECT_NEAR(angle(), mid - 18.0f, 0.5f);
    runFor(1.6);  // 2.6 s after resuming the boom is up
    EXPECT_EQ(barrier->dir, 2);
}

TEST_F(AutoBarrierTest, ABodyThatRunsIntoTheBoomFreezesItAndPassesThrough) {
    ASSERT_NE(barrier, nullptr);
    runFor(1.5);  // the boom is low, rising
    EXPECT_EQ(barrier->dir, 1);
    EXPECT_LT(angle(), 355.0f);

    // A box the height of a bus, coming along z through the boom 2 m from the post.
    GameObject* car = world.createObject("Car");
    car->setPosition({-2.0f, 1.5f, -2.0f});
    car->addComponent<BoxCollider>()->size = {2, 3, 2};
    auto* body = car->addComponent<Rigidbody>();
    body->mass = 1000;
    body->useGravity = false;
    body->setVelocity({0, 0, 4});
    runFor(0.4);
    ASSERT_TRUE(barrier->stopped);
    EXPECT_FALSE(boom()->enabled());
    const float frozen = angle();

    // The knock stops the box; driven on, it goes through where the boom stands.
    body->setVelocity({0, 0, 4});
    runFor(2.0);
    EXPECT_FLOAT_EQ(angle(), frozen);
    EXPECT_GT(car->position().z, 2.0f);  // through the boom's line and on
    EXPECT_GT(body->velocity().z, 3.0f);
}

TEST_F(AutoBarrierTest, TheEndOfTheLevelStopsItForGood) {
    for (GameState end : {GameState::LevelCompletedAnimation, GameState::LevelFailedAnimation}) {
        SCOPED_TRACE(static_cast<int>(end));
        gm->gameState = GameState::Running;
        barrier->stopped = false;
        boom()->setEnabled(true);
        runFor(0.5);
        gm->gameState = end;
        runFor(0.1);
        EXPECT_TRUE(barrier->stopped);
        EXPECT_FALSE(boom()->enabled());
        gm->gameState = GameState::Running;
        const float a = angle();
        runFor(1.0);
        EXPECT_FLOAT_EQ(angle(), a);
    }
}

// The gates of the first city as the level plays them: each boom swings and pauses like the
// template's, and the bus driven into it while it is down freezes it and drives on through,
// while the other boom of the pair swings on.
struct Gate {
    const char* boom;     // the barrier's name in the scene
    const char* partner;  // the other barrier of its gate
    Vec3 busAt;           // where the bus stands, 2 m short of the boom, facing it
    float busYaw;         // degrees
    Vec3 ahead;           // the way in, along x
    float boomLineX;      // the x of the boom across the gate
};

class CityGateTest : public CityFixture, public ::testing::WithParamInterface<Gate> {
protected:
    AutoBarrier* barrierNamed(const std::string& name) {
        for (AutoBarrier* b : world.findObjectsOfType<AutoBarrier>())
            if (b->gameObject().parent()->parent()->name == name) return b;
        return nullptr;
    }
    // Runs frames until the boom enters phase `dir` (at most `limit` seconds); the clock then.
    double until(AutoBarrier* b, int dir, double limit) {
        for (int i = 0; i < limit * 60 && b->dir != dir; ++i) frame();
        EXPECT_EQ(b->dir, dir);
        return Time::time();
    }
};

TEST_P(CityGateTest, TheBoomSwingsLikeTheCarParksAndTheBusIsLetThrough) {
    const Gate& g = GetParam();
    loadCity();
    AutoBarrier* boom = barrierNamed(g.boom);
    AutoBarrier* partner = barrierNamed(g.partner);
    ASSERT_NE(boom, nullptr) << g.boom;
    ASSERT_NE(partner, nullptr) << g.partner;
    GameObject& b = bus->gameObject();
    b.setPositionAndRotation({g.busAt.x, b.position().y + 0.3f, g.busAt.z},
                             Quat(Vec3{0, glm::radians(g.busYaw), 0}));
    b.getComponent<Rigidbody>()->setVelocity({0, 0, 0});
    b.getComponent<Rigidbody>()->setAngularVelocity({0, 0, 0});

    // Up, a 3 s pause, down in about 5 s, and the pause down begins.
    const double up = until(boom, 2, 20);
    EXPECT_LE(boom->angle(), AutoBarrier::kOpenAngle);
    const double down = until(boom, 3, 5);
    EXPECT_NEAR(down - up, 3.0, 0.1);
    const double closed = until(boom, 4, 8);
    EXPECT_NEAR(closed - down, 5.0, 0.3);
    EXPECT_GE(boom->angle(), AutoBarrier::kClosedAngle);
    ASSERT_FALSE(boom->stopped);

    // The bus is driven into the lowered boom: the boom stops at its touch.
    key("W", true);
    for (int i = 0; i < 60 * 3 && !boom->stopped; ++i) frame();
    ASSERT_TRUE(boom->stopped) << "the bus did not reach the boom: " << b.position().x;
    EXPECT_FALSE(boom->getComponent<BoxCollider>()->enabled());
    const float frozen = boom->angle();
    EXPECT_GT(frozen, 340.0f);  // still across the way

    // And the bus goes on under it, into the gate; the other boom swings on.
    auto past = [&] { return (b.position().x - g.boomLineX) * g.ahead.x; };
    for (int i = 0; i < 60 * 8 && past() < 4; ++i) frame();
    key("W", false);
    EXPECT_GE(past(), 4.0f) << "the bus stands at " << b.position().x << ", " << b.position().z;
    EXPECT_FLOAT_EQ(boom->angle(), frozen);
    EXPECT_FALSE(partner->stopped);
}

INSTANTIATE_TEST_SUITE_P(
    FirstCity, CityGateTest,
    ::testing::Values(
        Gate{"WestGateSouth", "WestGateNorth", {0, 0, 46}, 90, {1, 0, 0}, 6.5f},
        Gate{"EastGateSouth", "EastGateNorth", {101, 0, 46}, -90, {-1, 0, 0}, 93.5f},
        Gate{"DepotGateSouth", "DepotGateNorth", {-99, 0, -31}, -90, {-1, 0, 0}, -106.5f}),
    [](const ::testing::TestParamInfo<Gate>& info) { return std::string(info.param.boom); });

}  // namespace
}  // namespace bd::test

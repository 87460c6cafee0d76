// A traffic car from the real template: its own lamps, lit from the way it moves, the beacons
// flashed from a game component's marks, and the stop when the bus runs into it.
#include <gtest/gtest.h>

#include <vector>

#include "TrafficTestWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficLightMarks.h"

namespace bd::test {
namespace {

// A stand-in for the game's emergency-vehicle component: just the marks.
class TestMarks : public TrafficLightMarks {
public:
    bool active = false;
    float counter = 0;
    float interval = 0.1f;
    bool flashMark() const override { return active; }
    float flashCounter() const override { return counter; }
    // The car advances the counter through this and also sets it back to 0, so the test reads its
    // progress from the field.
    void setFlashCounter(float s) override { counter = s; }
    float flashInterval() const override { return interval; }
};

class TrafficCarTest : public ::testing::Test {
protected:
    World world;
    // Gives null when the template cannot be built. ASSERT macros need a function returning void,
    // so the failure is recorded with EXPECT here and each test stops on the null itself.
    TrafficCar* makeCar(Vec3 at = {0, 0, 0}) {
        world.service<PhysicsWorld>();
        GameObject* o = buildTemplate(world, "traffic/Hatchback");
        EXPECT_NE(o, nullptr);
        if (!o) return nullptr;
        o->setPosition(at);
        return o->getComponent<TrafficCar>();
    }
};

TEST_F(TrafficCarTest, TheHatchbackIsAKinematicBoxWithItsLamps) {
    TrafficCar* car = makeCar();
    ASSERT_NE(car, nullptr);
    GameObject& o = car->gameObject();
    auto* body = o.getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);
    ASSERT_NE(o.getComponent<BoxCollider>(), nullptr);
    EXPECT_NEAR(car->length(), 4.0f, 1e-4);
    EXPECT_NEAR(car->width(), 1.76f, 1e-4);
    for (const char* lamp : {"HeadLights", "BrakeLights", "IndicatorLeft", "IndicatorRight"})
        EXPECT_NE(car->lamp(lamp), nullptr) << lamp;
    ASSERT_NE(o.find("Body"), nullptr);
    EXPECT_NE(o.find("Body")->getComponent<MeshRenderer>(), nullptr);
}

TEST_F(TrafficCarTest, EachCarLightsOnlyItsOwnLamps) {
    TrafficCar* a = makeCar({0, 0, 0});
    TrafficCar* b = makeCar({5, 0, 0});
    ASSERT_TRUE(a && b);
    // Lamps are materials, and two cars sharing one would light up together.
    EXPECT_NE(a->lamp("BrakeLights"), b->lamp("BrakeLights"));
    EXPECT_NE(a->lamp("IndicatorLeft"), a->lamp("IndicatorRight"));
    // Same speed for both cars, so braking is the only difference that can light the brake lamps
    // of one and not the other.
    a->setMotion(10, true, 0);
    b->setMotion(10, false, 0);
    runSteps(world, 1);
    EXPECT_TRUE(a->lamp("BrakeLights")->isEmissionEnabled());
    EXPECT_FALSE(b->lamp("BrakeLights")->isEmissionEnabled());
    EXPECT_TRUE(b->lamp("HeadLights")->isEmissionEnabled());
}

TEST_F(TrafficCarTest, BrakeLampsShowBrakingAndStandingIndicatorsBlinkTheTurnSide) {
    TrafficCar* car = makeCar();
    ASSERT_NE(car, nullptr);
    // Speed 0 with the braking flag off: standing still must be enough to light the brake lamps.
    car->setMotion(0, false, 0);
    runSteps(world, 1);
    EXPECT_TRUE(car->lamp("BrakeLights")->isEmissionEnabled()) << "standing";
    // A turn of -1 means left; at speed 8 without braking the brake lamps have to go out again.
    car->setMotion(8, false, -1);
    int leftOn = 0, leftOff = 0, rightOn = 0;
    for (int i = 0; i < 80; ++i) {  // 1.6 s: two blinks
        runSteps(world, 1);
        (car->lamp("IndicatorLeft")->isEmissionEnabled() ? leftOn : leftOff)++;
        rightOn += car->lamp("IndicatorRight")->isEmissionEnabled();
    }
    EXPECT_FALSE(car->lamp("BrakeLights")->isEmissionEnabled()) << "driving on";
    // Two blinks in 80 steps make 0.8 s each, half of it lit: 20 steps on and 20 off, twice. The
    // margin of 2 allows for where in the cycle the count starts.
    EXPECT_NEAR(leftOn, 40, 2);
    EXPECT_NEAR(leftOff, 40, 2);
    EXPECT_EQ(rightOn, 0);
    EXPECT_TRUE(car->isBraking() == false && car->indicator() == -1);
}

// The marks' cycle: dark while the counter is at or below the interval, lit while it lies
// strictly between one and two intervals, dark again and back to 0 when it reaches two.
TEST_F(TrafficCarTest, MarksFlashTheLampsOnTheirCounterAndClearingThemEndsTheFlash) {
    TrafficCar* car = makeCar();
    ASSERT_NE(car, nullptr);
    auto* marks = car->gameObject().addComponent<TestMarks>();
    marks->interval = 0.1f;
    // Driving without braking for one step lights the head lamps, so the flash starts from lamps
    // that are on.
    car->setMotion(10, false, 0);
    runSteps(world, 1);
    Material* lamps = car->lamp("HeadLights");  // the hatchback has no beacons
    marks->active = true;
    std::vector<int> seen;
    for (int i = 0; i < 20; ++i) {
        runSteps(world, 1);
        seen.push_back(lamps->isEmissionEnabled());
    }
    // Steps of 0.02 s: counter 0.02 .. 0.10 keeps the lamps as they were (on: head lamps),
    // 0.12 .. 0.18 lit, 0.20 dark and back to 0; then again.
    const float c = marks->counter;
    EXPECT_LT(c, 0.2f);
    int litRun = 0, darkAfter = 0;
    // Entry i is taken after i + 1 steps, so entries 5 to 8 belong to counters 0.12 to 0.18 and
    // entry 9 to 0.20, where the lamps go dark. Four lit out of five is the expected count.
    for (std::size_t i = 5; i < 10; ++i) litRun += seen[i];
    EXPECT_GE(litRun, 4);
    // The counter has started again from 0, and up to 0.10 the lamps stay as they were, which is
    // now dark. One entry of slack covers rounding in the summed steps.
    for (std::size_t i = 10; i < 15; ++i) darkAfter += !seen[i];
    EXPECT_GE(darkAfter, 4);
    marks->active = false;
    runSteps(world, 1);
    EXPECT_TRUE(lamps->isEmissionEnabled()) << "the usual head lamps again";
    const float frozen = marks->counter;
    runSteps(world, 5);
    EXPECT_EQ(marks->counter, frozen) << "the counter runs only while the mark is set";
}

TEST_F(TrafficCarTest, ABusRunningIntoTheCarStopsItWhereItIs) {
    TrafficCar* car = makeCar({0, 0, 0});
    ASSERT_NE(car, nullptr);
    // The car needs a speed of its own, or the check for 0 after the hit would prove nothing.
    car->setMotion(6, false, 1);
    GameObject* bus = world.createObject("Bus");
    // The tag marks this body as the bus; the crate in the next test has none.
    bus->tag = "Bus";
    bus->setPosition({0, 0.8f, -6});
    bus->addComponent<BoxCollider>()->setSize({2.4f, 1.4f, 6});
    auto* body = bus->addComponent<Rigidbody>();
    body->setMass(8000);
    // Without gravity the box keeps its height, its underside 0.1 m up (0.8 less half of 1.4), and
    // needs no ground to run on.
    body->setUseGravity(false);
    body->setVelocity({0, 0, 8});
    // The front starts at z -3 and moves 0.16 m a step, so 60 steps are ample to reach the car at
    // the origin. The loop ends at the first hit.
    for (int i = 0; i < 60 && !car->wasHit(); ++i) runSteps(world, 1);
    EXPECT_TRUE(car->wasHit());
    EXPECT_EQ(car->currentSpeed(), 0);
    car->setMotion(10, false, 0);
    EXPECT_EQ(car->currentSpeed(), 0) << "a hit car stays stopped";
    // The hit lasts through later calls of setMotion, and this is what clears it for the car's
    // next use.
    car->resetForSpawn();
    EXPECT_FALSE(car->wasHit());
}

TEST_F(TrafficCarTest, AnotherBodyHittingTheCarIsNoBus) {
    TrafficCar* car = makeCar({0, 0, 0});
    ASSERT_NE(car, nullptr);
    GameObject* box = world.createObject("Crate");
    box->setPosition({0, 0.8f, -4});
    box->addComponent<BoxCollider>()->setSize({1, 1, 1});
    auto* body = box->addComponent<Rigidbody>();
    body->setUseGravity(false);
    body->setVelocity({0, 0, 8});
    // The crate's front starts at z -3.5 and 40 steps would carry it 6.4 m, well past the car's
    // centre, so the test does not pass merely because the two never met.
    runSteps(world, 40);
    EXPECT_FALSE(car->wasHit());
}

}  // namespace
}  // namespace bd::test

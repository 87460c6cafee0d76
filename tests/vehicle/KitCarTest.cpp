// The kit car's scripts: the controlled car's gears, brake and reverse, the ghost spawner and
// the teleport gate, on the car kit's real car, recorder and ghosts in a physics world.
#include <gtest/gtest.h>

#include "platform/carkit/GhostCar.h"
#include "platform/carkit/RouteRecorder.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/JControlledCar.h"
#include "vehicle/JSpawnGhosts.h"
#include "vehicle/JTeleport.h"

namespace bd {
namespace {

// Answers the revolutions the kit car reports to the bus object.
class RpmListener : public Component {
public:
    // Starts at -1 so that a report of 0 can be told from no report at all.
    float rpm = -1;
    int calls = 0;
    void setRpm(float value) {
        rpm = value;
        ++calls;
    }
    // Registers setRpm under its name, so that a caller can reach it without knowing this type.
    static void describe(Describe<RpmListener>& d) { d.op("setRpm", &RpmListener::setRpm); }
};

// Puts kit cars, ghosts and a teleport gate into a bare physics world with a flat ground. Nothing
// moves until a test calls steps, so the timings in the tests are step counts times the fixed step
// of 0.02 s.
class KitCarTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* ground = world.createObject("Ground");
        ground->addComponent<MeshCollider>()->setPlane({400, 400});
    }
    // Each frame lasts exactly one fixed step, which keeps frames and physics steps in a
    // one-to-one match.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(world.time().fixedDeltaTime);
    }
    // A 1 t car on four wheels, 2.6 m between the axles.
    JControlledCar* makeCar(Vec3 at = {0, 0.6f, 0}) {
        GameObject* o = world.createObject("KitCar");
        o->setPosition(at);
        auto* box = o->addComponent<BoxCollider>();
        box->center = {0, 0.6f, 0};
        box->setSize({1.7f, 0.8f, 4});
        auto* body = o->addComponent<Rigidbody>();
        body->mass = 1000;
        body->setCenterOfMass({0, 0.3f, 0});
        auto* car = o->addComponent<JControlledCar>();
        // The car component is already attached, but no frame has run yet, so all four wheels are
        // in place before its first step.
        for (int i = 0; i < 4; ++i) {
            GameObject* w = world.createObject("Wheel" + std::to_string(i), o);
            // Even indices are on the left and odd on the right; 0 and 1 are the front pair, 2 and
            // 3 the rear.
            w->setLocalPosition({i % 2 ? 0.75f : -0.75f, 0.3f, i < 2 ? 1.3f : -1.3f});
            auto* wc = w->addComponent<WheelCollider>();
            wc->radius = 0.32f;
            wc->suspensionDistance = 0.2f;
            wc->suspensionSpring.spring = 30000;
            wc->suspensionSpring.damper = 3000;
        }
        return car;
    }
    World world;
};

TEST_F(KitCarTest, GearDownShiftsOnceWithinATenthOfASecondAndNeverBelowReverse) {
    JControlledCar* car = makeCar();
    car->setEnabled(false);  // its own step would shift down too
    steps(5);
    car->currentGear = 3;
    car->gearDown();
    car->gearDown();
    EXPECT_EQ(car->currentGear, 2) << "a second shift within 0.1 s is refused";
    steps(4);  // 0.08 s
    car->gearDown();
    EXPECT_EQ(car->currentGear, 2);
    steps(1);  // 0.1 s after the shift
    car->gearDown();
    EXPECT_EQ(car->currentGear, 1);
    // Waits out the 0.1 s delay, so that the refusal below is due to reverse and not to a recent
    // shift.
    steps(10);
    car->setGearBackward();
    car->gearDown();
    EXPECT_EQ(car->currentGear, 0);
    // Gear 0 alone would not tell a refused shift from one stopped at the lowest gear. A
    // shiftDelay still in the past shows that no new delay was started either.
    EXPECT_LT(car->shiftDelay, Time::timeSinceLevelLoad()) << "in reverse nothing happens";
}

TEST_F(KitCarTest, TheCarHoldsItselfInFirstGear) {
    JControlledCar* car = makeCar();
    steps(5);
    car->gearUp();
    EXPECT_EQ(car->currentGear, 2);
    // The car stands still with no gas, so within these 0.6 s its own step has to undo the shift
    // made by hand.
    steps(30);
    EXPECT_EQ(car->currentGear, 1);
}

TEST_F(KitCarTest, WithTheBrakeSetTheMotorBrakesFullyWhateverTheAcceleration) {
    struct Case {
        int gear;
        float accel;
    };
    // The cases cover gas, coasting and a pull back in first gear, and both directions in reverse.
    // The last matters most: in reverse a pull of -1 normally drives the car, so the brake has to
    // win over it.
    for (Case c : {Case{1, 1.0f}, Case{1, 0.0f}, Case{1, -0.3f}, Case{0, 1.0f}, Case{0, -1.0f}}) {
        JControlledCar* car = makeCar({0, 0.6f, 20.0f * c.gear});
        steps(1);
        car->currentGear = c.gear;
        car->setAccel(c.accel);
        car->setBrake(true);
        steps(1);
        EXPECT_EQ(car->accel, -1) << "gear " << c.gear << " accel " << c.accel;
        for (const auto& w : car->wheels) {
            EXPECT_FLOAT_EQ(w->brakeTorque, car->brakeTorque);
            EXPECT_EQ(w->motorTorque, 0);
        }
        world.destroy(&car->gameObject());
        steps(1);
    }
}

TEST_F(KitCarTest, DrivesForwardInFirstAndBackwardsInReverseWhenPulledBack) {
    JControlledCar* car = makeCar();
    // One second for the car to settle on its springs before it is driven.
    steps(50);
    for (int i = 0; i < 150; ++i) {
        car->setAccel(1);
        steps(1);
    }
    EXPECT_GT(car->forwardSpeed(), 3);
    EXPECT_GT(car->currentRPM, car->idleRPM);
    car->setAccel(-1);  // brakes to a stand
    steps(150);
    EXPECT_NEAR(car->forwardSpeed(), 0, 0.2f);
    // From here the same pull of -1 changes its role: in first gear it stopped the car, in reverse
    // it drives it. The input is renewed on each step because the car's own step can rewrite
    // accel, as the brake test shows.
    car->setGearBackward();
    for (int i = 0; i < 150; ++i) {
        car->setAccel(-1);  // the automatic car turns a pull back into reverse drive
        steps(1);
    }
    EXPECT_LT(car->forwardSpeed(), -1.5f);
}

TEST_F(KitCarTest, ReportsItsRevolutionsToTheBusObject) {
    // Made before the car, so it can be found from the first step on. Three steps must give
    // exactly three reports, one for each.
    GameObject* bus = world.createObject("Bus");
    bus->tag = "Bus";
    auto* listener = bus->addComponent<RpmListener>();
    JControlledCar* car = makeCar();
    steps(3);
    EXPECT_EQ(listener->calls, 3);
    EXPECT_FLOAT_EQ(listener->rpm, car->currentRPM);
}

TEST_F(KitCarTest, FirstDoSpawnOnlyMarksTheStartAndTheSecondReplaysTheStretch) {
    GameObject* runner = world.createObject("Runner");
    auto* recorder = runner->addComponent<RouteRecorder>();
    auto* spawner = world.createObject("Ghosts")->addComponent<JSpawnGhosts>();
    spawner->record = recorder;
    spawner->original = Template::fromFunction("Ghost", [](World& w, GameObject* parent) {
        GameObject* g = w.createObject("Ghost", parent);
        g->addComponent<GhostCar>();
        return g;
    });
    auto moveFor = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // Moves 0.2 m before each step, so the recorder sees an even 10 m/s.
            runner->translate({0, 0, 10 * world.time().fixedDeltaTime}, true);  // 10 m/s
            steps(1);
        }
    };
    moveFor(50);
    const int start = recorder->currentIndex();
    // With no earlier mark there is no stretch to replay, so this call only stores the current
    // index.
    spawner->DoSpawn();
    EXPECT_EQ(spawner->lastSaved, start);
    steps(1);
    EXPECT_TRUE(world.findObjectsOfType<GhostCar>(true).empty());
    // Copied now, since the recorder goes on taking samples while the runner moves.
    Vec3 startPos = recorder->samples()[start].position;

    moveFor(100);  // 2 s, 20 m
    const int end = recorder->currentIndex();
    spawner->DoSpawn();
    auto ghosts = world.findObjectsOfType<GhostCar>(true);
    ASSERT_EQ(ghosts.size(), 1u);
    GhostCar* ghost = ghosts[0];
    EXPECT_EQ(ghost->startIndex(), start);
    EXPECT_EQ(ghost->endIndex(), end);
    // The end of this stretch becomes the mark from which the next one starts.
    EXPECT_EQ(spawner->lastSaved, end);
    EXPECT_NEAR(distance(ghost->gameObject().position(), startPos), 0, 1e-4);
    steps(50);  // one second into the stretch: 10 m along it
    EXPECT_NEAR(ghost->gameObject().position().z - startPos.z, 10, 0.3f);
    // Together with the 50 steps above this makes 2.2 s, just beyond the 2 s stretch.
    steps(60);  // past its end it removes itself
    EXPECT_TRUE(world.findObjectsOfType<GhostCar>(true).empty());
}

TEST_F(KitCarTest, TeleportMovesTheBodyToTheDestinationKeepingItsHeightPlusATenth) {
    GameObject* dest = world.createObject("Dest");
    // The height of 7 is far from the box's 1.25 on purpose: the box should arrive at about 1.35,
    // taking only x and z from the destination.
    dest->setPosition({80, 7, -40});
    GameObject* gate = world.createObject("Gate");
    gate->setPosition({0, 1, 10});
    auto* zone = gate->addComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->setSize({6, 3, 1});
    gate->addComponent<JTeleport>()->dest = dest;

    GameObject* box = world.createObject("Box");
    box->setPosition({0, 1.25f, 0});
    box->addComponent<BoxCollider>()->setSize({1, 1, 1});
    auto* body = box->addComponent<Rigidbody>();
    // Without gravity the box keeps its height on the way, so the height at the gate is known.
    body->useGravity = false;
    body->setVelocity({0, 0, 8});
    float height = 0;
    // The box travels along z, so x passes 1 only through the teleport. The height is read before
    // each step and therefore ends as the last value before the jump. At 8 m/s the box meets the
    // zone after about 1.1 s, well within the 4 s limit.
    for (int i = 0; i < 200 && box->position().x < 1; ++i) {
        height = box->position().y;
        steps(1);
    }
    EXPECT_NEAR(box->position().x, 80, 0.2f);
    // The body may keep its speed after the jump, and 8 m/s is 0.16 m in one step, which the
    // tolerance allows for.
    EXPECT_NEAR(box->position().z, -40, 0.2f);
    EXPECT_NEAR(box->position().y, height + 0.1f, 1e-3);
}

}  // namespace
}  // namespace bd

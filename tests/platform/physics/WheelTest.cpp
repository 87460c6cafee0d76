/*
 * Puts a 12 t four-wheeled vehicle through settling, driving, braking, steering, parking and
 * slopes, and compares its motion with figures worked out from torque, mass and wheel size. The
 * Wheels fixture lets it settle on flat ground with the brakes on and then releases them, so its
 * tests start from rest. A test sets torque, brake or steer on the TestVehicle, and nothing moves
 * until runSteps advances the world; a step is 0.02 s, so 50 make a second. The tests on slopes
 * and the one without a body build their own worlds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestWorld.h"

namespace bd::test {
namespace {

// Heading about the vertical axis, degrees; 0 along +z.
float yaw(const GameObject& o) {
    Vec3 f = o.forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
}

// Drops the height, so that rocking on the springs does not count as movement.
Vec3 horizontal(Vec3 v) {
    return {v.x, 0, v.z};
}

class Wheels : public ::testing::Test {
protected:
    void SetUp() override {
        makeGround(world, 600);
        car = makeVehicle(world);
        car.brake(50000);
        runSteps(world, 250);  // settle on the springs
        car.brake(0);
    }
    World world;
    TestVehicle car;
};

TEST_F(Wheels, SettlesOnTheSpringsAtTheTargetPosition) {
    for (WheelCollider* w : car.wheels) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_NEAR(w->compression(), 0.15f, 0.02f);  // target 0.5 of 0.3 m
        // The axles are equally far from the centre of mass, so each wheel carries a quarter of
        // 12,000 kg.
        EXPECT_NEAR(w->sprungMass(), 3000, 1);
    }
    Vec3 p;
    Quat q;
    car.wheels[0]->getWorldPose(p, q);
    EXPECT_NEAR(p.y, 0.5f, 0.03f);  // the wheel centre one radius above the ground
}

TEST_F(Wheels, RearTorqueAcceleratesSmoothlyInAStraightLine) {
    car.drive(2000);
    float last = car.forwardSpeed();
    float worstJerk = 0;
    for (int i = 0; i < 500; ++i) {
        runSteps(world, 1);
        float v = car.forwardSpeed();
        // Checked at every step, so a brief loss of speed fails even if the final speed is right.
        EXPECT_GE(v, last - 1e-3f) << "step " << i;
        worstJerk = std::max(worstJerk, std::abs((v - last) - 2 * 4000.0f / 0.5f / 12000 * 0.02f));
        last = v;
    }
    // 2 x 2000 N·m at 0.5 m on 12 t: 0.67 m/s², about 6.7 m/s after 10 s.
    EXPECT_NEAR(last, 6.5f, 0.8f);
    EXPECT_LT(std::abs(car.object->position().x), 0.05f);
    EXPECT_LT(std::abs(yaw(*car.object)), 0.2f);
    EXPECT_LT(worstJerk, 0.02f);
}

TEST_F(Wheels, FullGasTorqueOfTheBusStillMovesIt) {
    // 2 x 450 N·m at 0.5 m is 1800 N, or 0.15 m/s² on 12 t: about 0.75 m/s after these 5 s, less
    // any losses.
    car.drive(450);
    runSteps(world, 250);
    EXPECT_GT(car.forwardSpeed(), 0.5f);
}

// Drives forward to about `speed` m/s.
void driveUpTo(World& world, TestVehicle& car, float speed) {
    car.drive(8000);
    // Gives up after 1000 steps, 20 s, so a vehicle that cannot reach the speed does not hang the
    // test. Callers that depend on the speed check it themselves.
    for (int i = 0; i < 1000 && car.forwardSpeed() < speed; ++i) runSteps(world, 1);
    car.drive(0);
}

TEST_F(Wheels, BrakesStopTheVehicleWithoutSlidingSideways) {
    driveUpTo(world, car, 10);
    ASSERT_GT(car.forwardSpeed(), 9.5f);
    Vec3 start = car.object->position();
    car.brake(50000);
    runSteps(world, 300);
    Vec3 stopped = car.object->position();
    runSteps(world, 100);  // it may rock on its springs, but it stays put
    EXPECT_LT(glm::length(horizontal(car.object->position() - stopped)), 0.01f);
    Vec3 travel = stopped - start;
    EXPECT_GT(travel.z, 5.0f);             // it slid to a stop, not into a wall
    EXPECT_LT(std::abs(travel.x), 0.05f);  // straight on
    EXPECT_LT(std::abs(yaw(*car.object)), 0.2f);
    // Exactly 0, not nearly: a braked wheel at rest must be locked.
    for (WheelCollider* w : car.wheels) EXPECT_EQ(w->rpm(), 0);
}

// x² + z² = a x + b z + c, least squares; returns the radius.
float fitCircle(const std::vector<Vec2>& pts) {
    // Sums the normal equations in doubles, since they add up fourth powers of the coordinates. A
    // Vec2 holds x and z here, so p.y is z. The points must not lie on one line, or the matrix has
    // no inverse.
    glm::dmat3 m(0.0);
    glm::dvec3 r(0.0);
    for (Vec2 p : pts) {
        glm::dvec3 row(p.x, p.y, 1);
        m += glm::outerProduct(row, row);
        r += row * double(p.x * p.x + p.y * p.y);
    }
    glm::dvec3 abc = glm::inverse(m) * r;
    // Completing the squares puts the centre at (a/2, b/2) and makes the squared radius c + a²/4 +
    // b²/4.
    return float(std::sqrt(abc.z + abc.x * abc.x / 4 + abc.y * abc.y / 4));
}

TEST_F(Wheels, SteeredVehicleDrivesTheCircleOfItsWheelBase) {
    car.steer(20);
    std::vector<Vec2> rearAxle;
    for (int i = 0; i < 1500; ++i) {
        float v = car.forwardSpeed();
        // Torque in proportion to the missing speed: full 6000 up to 2 m/s, 3000 at 2.5, and none
        // from 3 on. The lower limit keeps it from driving backwards when too fast.
        car.drive(std::clamp(6000 * (3 - v), 0.0f, 6000.0f));  // hold about 3 m/s
        runSteps(world, 1);
        // Leaves out the first 10 s, when the vehicle is still gaining speed and not yet on a
        // steady circle.
        if (i > 500) {
            Vec3 p = car.object->transformPoint({0, 0, -TestVehicle::kWheelBase / 2});
            rearAxle.push_back({p.x, p.z});
        }
    }
    EXPECT_NEAR(car.forwardSpeed(), 3, 0.3f);
    // With rolling wheels the turning centre lies on the line of the rear axle, so the radius is
    // measured at that axle's middle, 3 m behind the object's origin.
    float expected = TestVehicle::kWheelBase / std::tan(20 * kDeg2Rad);  // 16.5 m
    EXPECT_NEAR(fitCircle(rearAxle), expected, expected * 0.15f);
    EXPECT_GT(car.object->position().x, 0) << "a positive steer angle turns right";
}

TEST_F(Wheels, ParkedVehicleDoesNotCreep) {
    Vec3 start = car.object->position();
    runSteps(world, 3000);  // 60 s
    EXPECT_LT(glm::length(car.object->position() - start), 0.01f);
}

TEST_F(Wheels, RpmFollowsTheGroundSpeedWhileRolling) {
    driveUpTo(world, car, 5);
    runSteps(world, 50);  // roll freely
    float v = car.forwardSpeed();
    ASSERT_GT(v, 4);
    // A turn covers 2π x 0.5 = 3.14 m, so 5 m/s is about 95 rpm.
    float expected = v / (2 * kPi * 0.5f) * 60;
    for (WheelCollider* w : car.wheels) EXPECT_NEAR(w->rpm(), expected, expected * 0.05f);
}

TEST_F(Wheels, ReverseTorqueGivesNegativeRpm) {
    car.drive(-6000);
    runSteps(world, 150);
    EXPECT_LT(car.forwardSpeed(), -0.5f);
    // A front wheel, which drive() gives no torque: it turns backwards only because the ground
    // rolls it.
    EXPECT_LT(car.wheels[0]->rpm(), 0);
}

struct SubstepCase {
    const char* name;
    float threshold;
    int below, above;
    float speed;
    int expectedPerStep;
};

TEST_F(Wheels, SubstepSettingSetsTheWheelUpdatesPerStep) {
    // The cases share one car and run in this order: the two slow ones need it at rest, and the
    // last one sets it moving.
    const std::vector<SubstepCase> cases = {
        {"slow, five below", 10, 5, 1, 0, 5},
        {"slow, two below", 10, 2, 1, 0, 2},
        {"fast, three above", 1, 5, 3, 4, 3},
    };
    for (const SubstepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on one wheel, yet the counts of all four are checked: the setting holds for the
        // whole vehicle.
        car.wheels[0]->configureVehicleSubsteps(c.threshold, c.below, c.above);
        if (c.speed > 0) driveUpTo(world, car, c.speed);
        // Counted from here, after any speeding up, so only the ten steps below matter: at three
        // updates a step, 30 for each wheel.
        std::vector<std::uint64_t> before;
        for (WheelCollider* w : car.wheels) before.push_back(w->updateCount());
        runSteps(world, 10);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(car.wheels[i]->updateCount() - before[i], 10u * c.expectedPerStep);
        }
    }
}

TEST(WheelsOnASlope, BrakedVehicleHoldsOnTenPercent) {
    World world;
    Quat tilt = angleAxis(std::atan(0.1f) * kRad2Deg, vec3::right);  // downhill towards +z
    GameObject* ground = makeGround(world, 300);
    ground->setRotation(tilt);
    // The start position is turned with the slope too, so the wheels begin as far from the surface
    // as on flat ground.
    TestVehicle car = makeVehicle(world, tilt * Vec3(0, 0.7f, 0), tilt);
    car.brake(50000);
    runSteps(world, 100);
    Vec3 start = car.object->position();
    runSteps(world, 1000);  // 20 s
    EXPECT_LT(glm::length(car.object->position() - start), 0.01f);
    for (WheelCollider* w : car.wheels) EXPECT_TRUE(w->isGrounded());
}

TEST(WheelsOnASlope, ReleasedVehicleWithTorqueRollsDownhill) {
    World world;
    Quat tilt = angleAxis(std::atan(0.1f) * kRad2Deg, vec3::right);
    makeGround(world, 300)->setRotation(tilt);
    TestVehicle car = makeVehicle(world, tilt * Vec3(0, 0.7f, 0), tilt);
    car.brake(50000);
    runSteps(world, 100);
    car.brake(0);
    car.drive(100);  // a little torque: the wheels roll and gravity does the rest
    runSteps(world, 250);
    // The torque alone would give 2 x 100 / 0.5 / 12000 = 0.033 m/s², about 0.17 m/s in 5 s, so
    // passing 2 m/s takes gravity.
    EXPECT_GT(car.forwardSpeed(), 2);
}

TEST(WheelsWithoutBody, WheelAloneDoesNothingAndSaysSo) {
    World world;
    GameObject* o = world.createObject("Lonely");
    auto* w = o->addComponent<WheelCollider>();
    runSteps(world, 5);
    // With no Rigidbody on the object or above it, the wheel has nothing to act on and must skip
    // its updates.
    EXPECT_EQ(w->attachedRigidbody(), nullptr);
    EXPECT_FALSE(w->isGrounded());
    EXPECT_EQ(w->updateCount(), 0u);
}

}  // namespace
}  // namespace bd::test

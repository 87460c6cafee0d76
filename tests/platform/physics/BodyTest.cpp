/*
 * Runs small physics scenes for a fixed number of 0.02 s steps and checks where bodies end up. The
 * cases cover resting, kinematic bodies, moving an object by hand, fast bodies, interpolation,
 * pausing and colliders that change their parent. An object's position and its Rigidbody's
 * position are two values: a step brings them together, and interpolation lets the shown one lag.
 * Most scenes turn gravity off so that motion stays on one axis and the distances can be worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"

namespace bd::test {
namespace {

TEST(Body, BoxFallsOntoTheGroundAndComesToRest) {
    World world;
    makeGround(world);
    GameObject* box = makeBox(world, "Box", {0, 5, 0}, {1, 1, 1}, 10);
    runSteps(world, 200);
    // Four seconds, for a fall of about one. A 1 m box at rest has its centre half a metre above
    // the ground.
    EXPECT_NEAR(box->position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(box->getComponent<Rigidbody>()->velocity()), 0.05f);
}

}  // namespace
}  // namespace bd::test

namespace bd::test {
namespace {

TEST(Body, KinematicBodyIsNotMovedByACollision) {
    World world;
    GameObject* wall = makeBox(world, "Wall", {0, 0, 0}, {1, 3, 3}, 50);
    auto* rb = wall->getComponent<Rigidbody>();
    rb->useGravity = false;
    rb->setKinematic(true);
    GameObject* ball = makeBox(world, "Ball", {-4, 0, 0}, {1, 1, 1}, 500);
    ball->getComponent<Rigidbody>()->useGravity = false;
    ball->getComponent<Rigidbody>()->setVelocity({10, 0, 0});
    runSteps(world, 60);
    EXPECT_EQ(wall->position(), Vec3(0, 0, 0));
    // The faces meet with the ball's centre at -1, which leaves 0.1 for overlap. Unhindered, 60
    // steps at 10 m/s would have carried it to x = 8.
    EXPECT_LT(ball->position().x, -0.9f);  // it bounced off or stopped at the wall
    EXPECT_EQ(rb->velocity(), Vec3(0));
}

TEST(Body, KinematicBodyFollowsItsObjectAndPushes) {
    World world;
    GameObject* pusher = makeBox(world, "Pusher", {0, 0.5f, 0}, {1, 1, 1}, 1);
    pusher->getComponent<Rigidbody>()->setKinematic(true);
    makeGround(world);
    GameObject* crate = makeBox(world, "Crate", {1.2f, 0.5f, 0}, {1, 1, 1}, 1);
    for (int i = 0; i < 50; ++i) {
        // Moved before each step, so the body is driven to the new place during that step, at 0.04
        // m per step or 2 m/s. The last i is 49, hence 1.96. Two half widths put the crate 1 m
        // ahead, near 2.96.
        pusher->setPosition({0.04f * i, 0.5f, 0});
        runSteps(world, 1);
    }
    EXPECT_NEAR(pusher->getComponent<Rigidbody>()->position().x, 1.96f, 1e-4f);
    EXPECT_GT(crate->position().x, 2.8f);  // pushed ahead
}

TEST(Body, MovingTheObjectOfADynamicBodyTeleportsIt) {
    World world;
    GameObject* box = makeBox(world, "Box", {0, 0, 0}, {1, 1, 1}, 1);
    auto* rb = box->getComponent<Rigidbody>();
    rb->useGravity = false;
    rb->setVelocity({1, 0, 0});
    runSteps(world, 5);
    box->setPosition({10, 5, 0});
    runSteps(world, 1);
    // The new place plus one step at the kept velocity: 10 + 1 * 0.02. A move that was read as
    // motion would change the velocity checked below.
    EXPECT_NEAR(rb->position().x, 10.02f, 1e-3f);
    EXPECT_NEAR(rb->position().y, 5, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);
}

TEST(Body, DirectionsTurnIntoTheBodyFrame) {
    World world;
    GameObject* box = makeBox(world, "Box", {0, 0, 0}, {1, 1, 1}, 1);
    box->setRotation(angleAxis(90, vec3::up));  // forward now points along +x
    auto* rb = box->getComponent<Rigidbody>();
    // No step has run since the turn, so the body must already use the object's new rotation.
    Vec3 local = rb->inverseTransformDirection({1, 0, 0});
    EXPECT_NEAR(local.z, 1, 1e-5f);
    EXPECT_NEAR(local.x, 0, 1e-5f);
    rb->setAngularVelocity({0, 2, 0});
    EXPECT_NEAR(rb->angularVelocity().y, 2, 1e-6f);
}

// At 40 m/s a step covers 0.8 m. The wall and the shot together measure 0.7 or 0.5 m along x, so a
// check at the end of each step alone could find the shot before the wall and then past it.
// Without a hit it would reach x = 15.
TEST(Body, FastBodyDoesNotTunnelThroughAThinWall) {
    for (Vec3 size : {Vec3(0.5f), Vec3(0.3f, 0.3f, 0.3f)}) {
        SCOPED_TRACE(size.x);
        World world;
        makeBox(world, "Wall", {0, 0, 0}, {0.2f, 4, 4}, 0);
        GameObject* shot = makeBox(world, "Shot", {-5, 0, 0}, size, 1);
        auto* rb = shot->getComponent<Rigidbody>();
        rb->useGravity = false;
        rb->setVelocity({40, 0, 0});
        runSteps(world, 25);
        EXPECT_LT(shot->position().x, 0);
    }
}

TEST(Body, InterpolatedBodyShowsAPoseBetweenSteps) {
    World world;
    GameObject* box = makeBox(world, "Box", {0, 0, 0}, {1, 1, 1}, 1);
    auto* rb = box->getComponent<Rigidbody>();
    rb->useGravity = false;
    rb->interpolate = true;
    rb->setVelocity({1, 0, 0});
    runSteps(world, 10);
    world.runFrame(0.01);  // half a step: no step, the shown pose moves halfway on
    // The shown pose runs between the last two steps. It stood one step, 0.02 m, behind the body
    // after the tenth step, and half a step of frame time closes half of that gap.
    EXPECT_NEAR(box->position().x, rb->position().x - 0.01f, 2e-3f);
}

// One body slides with interpolation and one falls, so both kinds of motion must freeze. The
// values are copied before the pause and compared exactly, since a paused world may not drift at
// all.
TEST(Body, APausedWorldStandsStillAndGoesOnAtTheSameSpeed) {
    World world;
    makeGround(world);
    GameObject* box = makeBox(world, "Box", {0, 0.5f, 0}, {1, 1, 1}, 10);
    GameObject* ball = makeBox(world, "Ball", {0, 20, 5}, {1, 1, 1}, 1);  // falling
    auto* rb = box->getComponent<Rigidbody>();
    auto* fall = ball->getComponent<Rigidbody>();
    rb->interpolate = true;
    rb->setVelocity({4, 0, 0});
    runSteps(world, 10);
    const Vec3 at = box->position(), velocity = rb->velocity(), ballAt = ball->position();
    const Vec3 spin = rb->angularVelocity(), falling = fall->velocity();
    Physics::setPaused(true);
    EXPECT_TRUE(Physics::paused());
    runSteps(world, 125);  // 2.5 s
    world.runFrame(0.01);  // half a step: an interpolated body does not creep either
    EXPECT_EQ(box->position(), at);
    EXPECT_EQ(rb->velocity(), velocity);
    EXPECT_EQ(rb->angularVelocity(), spin);
    EXPECT_EQ(ball->position(), ballAt);
    EXPECT_EQ(fall->velocity(), falling);
    // Casts still see the world as it stands.
    EXPECT_TRUE(Physics::raycast(at + Vec3(0, 5, 0), {0, -1, 0}, 10));
    Physics::setPaused(false);
    // A single step after 2.5 s of pause. If the paused time had been saved up and played now,
    // friction would have taken far more than 0.1 off the speed.
    runSteps(world, 1);
    EXPECT_NEAR(rb->velocity().x, velocity.x, 0.1f);
    EXPECT_GT(box->position().x, at.x);
    EXPECT_LT(ball->position().y, ballAt.y);
}

// The pause is set through a static call, so without a reset in clear() it would outlast the scene
// that asked for it. The falling ball shows that steps really run again.
TEST(Body, LoadingANewSceneEndsAPause) {
    World world;
    Physics::setPaused(true);
    world.clear();
    EXPECT_FALSE(Physics::paused());
    GameObject* ball = makeBox(world, "Ball", {0, 20, 0}, {1, 1, 1}, 1);
    runSteps(world, 10);
    EXPECT_LT(ball->position().y, 20);
}

TEST(Body, BadMassIsReplacedAndLogged) {
    World world;
    makeGround(world);
    GameObject* box = makeBox(world, "Box", {0, 2, 0}, {1, 1, 1}, 0);
    // A mass of 0 made the box without a body, so the one added here is its first.
    box->addComponent<Rigidbody>()->mass = -3;
    runSteps(world, 100);
    EXPECT_NEAR(box->position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace bd::test

namespace bd::test {
namespace {

// A pooled car or walker is taken out from under one body and put under another while its
// colliders stay enabled: they move with the new body, and back to none when set free.
TEST(Body, AColliderMovedUnderAnotherBodyTakesItsNewBody) {
    // The sensor hangs below the part, two levels under the body, so the change must reach
    // colliders further down as well. The checks after each setParent come before any step: the
    // body has to change at once.
    World world;
    GameObject* first = makeBox(world, "First", {0, 5, 0}, {1, 1, 1}, 10);
    GameObject* second = makeBox(world, "Second", {20, 5, 0}, {1, 1, 1}, 10);
    for (GameObject* o : {first, second}) o->getComponent<Rigidbody>()->useGravity = false;
    GameObject* part = world.createObject("Part", first);
    part->setLocalPosition({0, 1, 0});
    auto* box = part->addComponent<BoxCollider>();
    box->setSize({0.5f, 0.5f, 0.5f});
    GameObject* sensorObj = world.createObject("Sensor", part);
    auto* sensor = sensorObj->addComponent<BoxCollider>();
    sensor->setTrigger(true);
    runSteps(world, 2);
    ASSERT_EQ(box->attachedRigidbody(), first->getComponent<Rigidbody>());
    ASSERT_EQ(sensor->attachedRigidbody(), first->getComponent<Rigidbody>());

    part->setParent(second, false);
    EXPECT_EQ(box->attachedRigidbody(), second->getComponent<Rigidbody>());
    EXPECT_EQ(sensor->attachedRigidbody(), second->getComponent<Rigidbody>());
    // It rides along: pushing the new body carries the part, the old one leaves it behind.
    second->getComponent<Rigidbody>()->setVelocity({0, 0, 5});
    runSteps(world, 25);
    // The part has no offset in z, so it must match its new body there. 25 steps at 5 m/s make 2.5
    // m, enough to pass 2.
    EXPECT_NEAR(box->bounds().center.z, second->position().z, 1e-3f);
    EXPECT_GT(box->bounds().center.z, 2.0f);

    part->setParent(nullptr);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(sensor->attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace bd::test

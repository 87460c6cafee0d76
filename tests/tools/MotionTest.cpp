// The object motion helpers.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "tools/LookAt.h"
#include "tools/MoveObject.h"
#include "tools/Movement.h"
#include "tools/Spinning.h"

namespace bd {
namespace {

class MotionTest : public ::testing::Test {
protected:
    void frames(int n) {
        // Tests turn seconds into frames with this step: 25 frames are half a second, 50 are one
        // second.
        for (int i = 0; i < n; ++i) world.runFrame(0.02);  // 50 frames per second
    }
    World world;
};

// Three separate objects take part: the follower only carries the component, while `moveObj` is
// what moves and `toObj` is where it goes.
TEST_F(MotionTest, WithoutSmoothingTheMovedObjectStaysGluedToTheTarget) {
    GameObject* target = world.createObject("Bus");
    GameObject* cam = world.createObject("MapCam");
    auto* follow = world.createObject("Follower")->addComponent<MoveObject>();
    follow->moveObj = cam;
    follow->toObj = target;
    for (int i = 0; i < 5; ++i) {
        // The target jumps before the frame runs, so the moved object has to catch up within that
        // same frame. By the last round the target is at (12, 1, -4), turned 80 degrees.
        target->setPosition({float(i) * 3, 1, -float(i)});
        target->setRotation(euler(0, 20.0f * i, 0));
        frames(1);
        EXPECT_NEAR(distance(cam->position(), target->position()), 0, 1e-5);
        EXPECT_NEAR(angleBetween(cam->rotation(), target->rotation()), 0, 1e-2);
    }
}

TEST_F(MotionTest, SmoothFollowCoversItsShareOfTheDistanceEachFrame) {
    GameObject* target = world.createObject("Goal");
    target->setPosition({10, 0, 0});
    GameObject* moved = world.createObject("Moved");
    auto* follow = world.createObject("Follower")->addComponent<MoveObject>();
    follow->moveObj = moved;
    follow->toObj = target;
    follow->smoothLook = true;
    follow->rotate = false;
    frames(1);
    EXPECT_NEAR(moved->position().x, 0.4f, 1e-4);  // 4 % of 10
    frames(1);
    // The share is taken from what is left, not from the full distance: 10 - 0.4 leaves 9.6, and 4
    // % of that is 0.384, giving 0.784.
    EXPECT_NEAR(moved->position().x, 0.4f + 0.04f * 9.6f, 1e-4);
    // A negative factor covers the whole remaining distance in one frame.
    follow->translateFactor = -1;
    frames(1);
    EXPECT_NEAR(moved->position().x, 10, 1e-5);
}

TEST_F(MotionTest, ClampedRotationStepIsLimitedToFourFifths) {
    GameObject* target = world.createObject("Goal");
    target->setRotation(euler(0, 90, 0));
    GameObject* moved = world.createObject("Moved");
    auto* follow = world.createObject("Follower")->addComponent<MoveObject>();
    follow->moveObj = moved;
    follow->toObj = target;
    follow->smoothLook = true;
    // With translation off, the rotation step is the only thing this test exercises.
    follow->translate = false;
    follow->clampRotateFactor = true;
    frames(1);
    EXPECT_NEAR(angleBetween(moved->rotation(), identityQuat()), 72, 0.05);  // 0.8 x 90
}

TEST_F(MotionTest, ArrivalRunsTheListOncePerEnabling) {
    GameObject* self = world.createObject("Follower");
    GameObject* moved = world.createObject("Moved");
    moved->setPosition({1, 0, 0});
    GameObject* counter = world.createObject("Counter");
    auto* follow = self->addComponent<MoveObject>();
    // `toObj` stays unset, so the moved object heads for the follower's own object, one unit away
    // at the origin.
    follow->moveObj = moved;
    follow->smoothLook = true;
    follow->translateFactor = 10;
    follow->runActionOnComplete = true;
    follow->snapGap = true;
    // Toggling exposes repeats: one run leaves the counter off, while a second would switch it
    // back on.
    follow->actions.toggleObjs = {counter};
    frames(10);
    EXPECT_FALSE(follow->hasFinished);  // still short of the own object
    frames(60);
    EXPECT_TRUE(follow->hasFinished);
    EXPECT_FALSE(counter->activeSelf());                                  // toggled exactly once
    EXPECT_NEAR(distance(moved->position(), self->position()), 0, 1e-6);  // snapped
    // Ten more frames at the goal must not run the list again.
    frames(10);
    EXPECT_FALSE(counter->activeSelf());
    self->setActive(false);
    self->setActive(true);  // enabling again allows one more arrival
    frames(1);
    EXPECT_TRUE(counter->activeSelf());
}

TEST_F(MotionTest, ArrivalSwitchesTheTargetOffWhenItIsListed) {
    GameObject* self = world.createObject("Follower");
    GameObject* moved = world.createObject("Moved");
    // Both objects start at the origin and no `toObj` is set, so the moved object has already
    // arrived in the first frame.
    auto* follow = self->addComponent<MoveObject>();
    follow->moveObj = moved;
    follow->smoothLook = true;
    follow->runActionOnComplete = true;
    follow->actions.disableObjs = {self};
    frames(1);
    EXPECT_FALSE(self->activeSelf());  // the list's entry for the target goes off last
}

TEST_F(MotionTest, FollowerWithoutAMovedObjectSwitchesItselfOff) {
    GameObject* self = world.createObject("Follower");
    auto* follow = self->addComponent<MoveObject>();
    // With nothing to move, one frame is enough for the component to stop and switch its object
    // off.
    frames(1);
    EXPECT_FALSE(self->activeSelf());
    EXPECT_FALSE(follow->isMoving);
}

TEST_F(MotionTest, SpinningMovementAndLookAt) {
    GameObject* top = world.createObject("Top");
    auto* spin = top->addComponent<Spinning>();
    spin->angularSpeed = {0, 90, 0};
    // The factor scales the speed: 90 x 2 is 180 degrees per second, so 25 frames of 0.02 s turn
    // it by 90.
    spin->factor = 2;
    frames(25);  // half a second: 90 degrees
    EXPECT_NEAR(top->eulerAngles().y, 90, 0.01);
    spin->isActive = false;
    // Were it still spinning, these five frames would add another 18 degrees.
    frames(5);
    EXPECT_NEAR(top->eulerAngles().y, 90, 0.01);

    GameObject* plane = world.createObject("Plane");
    plane->addComponent<Movement>()->movementVector = {0, 0, 10};
    // Ten units per second for 50 frames of 0.02 s is one second of travel, so z reaches 10.
    frames(50);
    EXPECT_NEAR(plane->position().z, 10, 1e-3);

    GameObject* watcher = world.createObject("Watcher");
    watcher->addComponent<LookAt>()->target = plane;
    frames(1);
    // The watcher stands at the origin, so the plane's normalized position is also the direction
    // towards it. The plane keeps moving in this frame, but along z, which leaves that direction
    // unchanged.
    EXPECT_NEAR(angleBetween(watcher->forward(), normalized(plane->position())), 0, 0.01);
}

}  // namespace
}  // namespace bd

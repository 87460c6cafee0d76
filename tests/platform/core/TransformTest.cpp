/*
 * Checks object placement against poses worked out by hand: local to world and back under a moved,
 * turned and scaled parent, reparenting, and turning in an object's own frame. No frame is run, so
 * a getter has to answer correctly straight after a setter. The steps of a test build on one
 * another: changing an early call shifts the numbers expected later.
 */
#include <gtest/gtest.h>

#include "ExpectVec.h"

#include "platform/core/World.h"

namespace bd {
namespace {

using test::expectVec;

TEST(Transform, ChildPlacementFollowsItsParent) {
    World world;
    GameObject* parent = world.createObject("bus");
    parent->setPosition(Vec3(10, 0, 0));
    parent->setRotation(euler(0, 90, 0));
    parent->setLocalScale(Vec3(2, 2, 2));
    GameObject* child = world.createObject("mirror", parent);
    child->setLocalPosition(Vec3(0, 1, 1));  // one up, one ahead in the bus's frame
    // Scale, rotation, then position: (0, 1, 1) doubles to (0, 2, 2), yaw 90 makes it (2, 2, 0),
    // and the parent adds 10 in x.
    expectVec(child->position(), Vec3(12, 2, 0));
    expectVec(child->forward(), vec3::right);
    child->setPosition(Vec3(10, 0, 4));
    // The world offset (0, 0, 4) lies along the turned parent's -x, and its scale halves it.
    expectVec(child->localPosition(), Vec3(-2, 0, 0));
    expectVec(parent->inverseTransformPoint(Vec3(12, 2, 0)), Vec3(0, 1, 1));
    expectVec(parent->transformDirection(vec3::forward), vec3::right);
}

TEST(Transform, ReparentingKeepsTheWorldPlacement) {
    World world;
    GameObject* a = world.createObject("a");
    a->setPosition(Vec3(5, 0, 0));
    a->setRotation(euler(0, 45, 0));
    GameObject* b = world.createObject("b");
    b->setPosition(Vec3(1, 2, 3));
    b->setRotation(euler(10, 20, 30));
    b->setParent(a);
    expectVec(b->position(), Vec3(1, 2, 3));
    EXPECT_NEAR(angleBetween(b->rotation(), euler(10, 20, 30)), 0.0f, 0.05f);
    b->setParent(nullptr, false);  // keeps local values instead
    expectVec(b->position(), b->localPosition());
    a->setParent(b);
    b->setParent(a);  // a cycle is refused
    EXPECT_EQ(b->parent(), nullptr);
}

TEST(Transform, LookAtRotateAndTranslate) {
    World world;
    GameObject* cam = world.createObject("cam");
    cam->setPosition(Vec3(0, 0, 0));
    cam->lookAt(Vec3(10, 0, 0));
    expectVec(cam->forward(), vec3::right);
    cam->translate(Vec3(0, 0, 2));  // in its own frame: forward
    expectVec(cam->position(), Vec3(2, 0, 0));
    cam->rotate(vec3::up, 90);  // about its own up: forward turns from +x to -z
    expectVec(cam->forward(), Vec3(0, 0, -1));
    cam->rotateAround(Vec3(0, 0, 0), vec3::up, 90);
    expectVec(cam->position(), Vec3(0, 0, -2));
    // lookAt, rotate and the orbit add 90 each.
    EXPECT_NEAR(cam->eulerAngles().y, 270.0f, 1e-2f);  // it turned with the orbit
}

}  // namespace
}  // namespace bd

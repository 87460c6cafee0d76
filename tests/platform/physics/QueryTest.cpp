/*
 * Casts lines, rays and boxes through small worlds and checks what they hit, how far away and with
 * which normal; the last test checks falling boxes against the table of colliding layers. The
 * Queries fixture lines up a wall and a target on the +x axis, so from the origin the wall hides
 * the target unless a mask leaves it out. The layer table and the trigger switch are set through
 * static functions and outlive a test's world, so the tests that change them set them back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestWorld.h"

namespace bd::test {
namespace {

class Queries : public ::testing::Test {
protected:
    void SetUp() override {
        Physics::resetLayerCollisions();
        // Mass 0 makes makeBox add no Rigidbody, so both boxes stay where they are put.
        wall = makeBox(world, "Wall", {5, 0, 0}, {1, 4, 4}, 0);
        wall->layer = 3;
        target = makeBox(world, "Target", {10, 0, 0}, {1, 1, 1}, 0);
    }
    World world;
    GameObject* wall = nullptr;
    GameObject* target = nullptr;
};

TEST_F(Queries, LinecastSeesOrSkipsALayerByTheMask) {
    struct Case {
        const char* name;
        std::uint32_t mask;
        const char* firstHit;
        float distance;
    };
    // Distances are to the near faces: 5 - 0.5 = 4.5 for the wall and 10 - 0.5 = 9.5 for the
    // target.
    const std::vector<Case> cases = {
        {"every layer", Layers::kAll, "Wall", 4.5f},
        {"wall's layer left out", ~(1u << 3), "Target", 9.5f},
        {"only the wall's layer", 1u << 3, "Wall", 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(Physics::linecast({0, 0, 0}, {20, 0, 0}, hit, c.mask));
        EXPECT_EQ(hit.gameObject->name, c.firstHit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    }
    EXPECT_FALSE(Physics::linecast({0, 0, 0}, {20, 0, 0}, 1u << 7));
    EXPECT_FALSE(Physics::linecast({0, 0, 0}, {4, 0, 0}));  // stops short of the wall
}

TEST_F(Queries, RaycastAllListsEveryColliderNearestFirst) {
    std::vector<RaycastHit> hits = Physics::raycastAll({0, 0, 0}, {1, 0, 0}, 100);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, wall);
    EXPECT_EQ(hits[1].gameObject, target);
}

TEST_F(Queries, BadCastsFindNothing) {
    RaycastHit hit;
    // In turn: no direction, an origin that is not a number, a negative length, and a line whose
    // ends coincide.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::raycast({NAN, 0, 0}, {1, 0, 0}, hit));
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit, -1));
    EXPECT_FALSE(Physics::linecast({0, 0, 0}, {0, 0, 0}, hit));
}

TEST_F(Queries, TriggersAreHitUnlessSwitchedOff) {
    GameObject* zone = makeBox(world, "Zone", {2, 0, 0}, {1, 1, 1}, 0);
    zone->getComponent<BoxCollider>()->setTrigger(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject, zone);
    Physics::setQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject, wall);
    Physics::setQueriesHitTriggers(true);
}

TEST(BoxCast, DownOntoARampFindsItsHeight) {
    World world;
    // A ramp rising 1 m per 4 m towards +x: a thin box tilted about z.
    float slope = std::atan(0.25f) * kRad2Deg;
    GameObject* ramp = makeBox(world, "Ramp", {0, 0, 0}, {20, 0.1f, 6}, 0);
    ramp->setRotation(angleAxis(slope, vec3::forward));
    for (float x : {-3.0f, 0.0f, 2.0f}) {
        SCOPED_TRACE(x);
        RaycastHit hit;
        // Half extents, so the box is 1 m square and 0.5 m high. At x = 2 its +x edge is at 2.5,
        // where the ramp's top is 0.05 / 0.970 + 0.625, about 0.68.
        Vec3 half(0.5f, 0.25f, 0.5f);
        ASSERT_TRUE(Physics::boxCast({x, 10, 0}, half, {0, -1, 0}, hit));
        EXPECT_EQ(hit.gameObject, ramp);
        // The box's lower +x edge touches first; the ramp's top there is 0.05 / cos + x' / 4.
        float top = 0.05f / std::cos(std::atan(0.25f)) + (x + 0.5f) * 0.25f;
        // The cast moves the box's centre, so the distance and half the height come off 10 to give
        // the underside at contact.
        EXPECT_NEAR(10 - hit.distance - half.y, top, 0.02f);
        EXPECT_NEAR(hit.point.y, top, 0.02f);
        EXPECT_NEAR(hit.normal.y, std::cos(std::atan(0.25f)), 0.01f);
    }
}

TEST(Layers, PairsThatDoNotCollideFallThrough) {
    Physics::resetLayerCollisions();
    Physics::setLayerCollision(8, 9, false);
    World world;
    GameObject* ground = makeGround(world);
    ground->layer = 9;
    GameObject* ghost = makeBox(world, "Ghost", {0, 2, 0}, {1, 1, 1}, 1);
    ghost->layer = 8;
    GameObject* solid = makeBox(world, "Solid", {5, 2, 0}, {1, 1, 1}, 1);
    runSteps(world, 60);
    // The ground is at 0: the ghost must be well below it after 60 steps, while the solid box
    // rests with its centre half its height above.
    EXPECT_LT(ghost->position().y, -1);
    EXPECT_NEAR(solid->position().y, 0.5f, 0.05f);
    // Asked in the opposite order to the call that set it: a pair of layers has no direction.
    EXPECT_FALSE(Physics::layerCollision(9, 8));
    Physics::resetLayerCollisions();
    EXPECT_TRUE(Physics::layerCollision(9, 8));
}

}  // namespace
}  // namespace bd::test

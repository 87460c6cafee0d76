#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"

namespace bd::test {
namespace {

TEST(Body, BoxFallsOntoTheGroundAndComesToRest) {
    World world;
    makeGround(world);
    GameObject* box = makeBox(world, "Box", {0, 5, 0}, {1, 1, 1}, 10);
    runSteps(world, 200);
    EXPECT_NEAR(box->position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(box->getComponent<Rigidbody>()->velocity()), 0.05f);
}

}  // namespace
}  // namespace bd::test

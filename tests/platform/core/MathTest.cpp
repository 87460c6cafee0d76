#include <gtest/gtest.h>

#include "ExpectVec.h"

#include "platform/core/FrameClock.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace bd {
namespace {

using test::expectVec;

TEST(Math, EulerRotatesZThenXThenY) {
    // Hand-computed: y 90 turns forward to right; x 90 turns forward to down; z 90 turns
    // right to up.
    expectVec(euler(0, 90, 0) * vec3::forward, vec3::right);
    expectVec(euler(90, 0, 0) * vec3::forward, -vec3::up);
    expectVec(euler(0, 0, 90) * vec3::right, vec3::up);
    // z first, then x, then y: right --z90--> up --x90--> forward --y90--> right.
    expectVec(euler(90, 90, 90) * vec3::right, vec3::right);
    // forward --z90--> forward --x90--> down --y90--> down.
    expectVec(euler(90, 90, 90) * vec3::forward, -vec3::up);
}

TEST(Math, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},    {{45, 180, 0}, {45, 180, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        expectVec(eulerAngles(euler(c.in)), c.out, 1e-2f);
    }
}

TEST(Math, LookRotationFacesTheDirection) {
    expectVec(lookRotation(vec3::right) * vec3::forward, vec3::right);
    expectVec(lookRotation(vec3::right) * vec3::up, vec3::up);
    expectVec(eulerAngles(lookRotation(Vec3(-1, 0, 0))), Vec3(0, 270, 0), 1e-2f);
    // Looking down 45 degrees is a pitch of +45 (x rotates forward towards down).
    expectVec(eulerAngles(lookRotation(Vec3(0, -1, 1))), Vec3(45, 0, 0), 1e-2f);
    // Straight up, with up parallel to forward, still gives a valid rotation.
    expectVec(lookRotation(vec3::up) * vec3::forward, vec3::up);
}

TEST(Math, QuaternionHelpers) {
    EXPECT_NEAR(angleBetween(euler(0, 0, 0), euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(angleBetween(euler(0, 350, 0), euler(0, 10, 0)), 20.0f, 1e-3f);
    expectVec(slerp(euler(0, 0, 0), euler(0, 90, 0), 0.5f) * vec3::forward,
              normalized(Vec3(1, 0, 1)));
    expectVec(nlerp(euler(0, 0, 0), euler(0, 90, 0), 1.0f) * vec3::forward, vec3::right);
    expectVec(angleAxis(90, vec3::up) * vec3::forward, vec3::right);
    EXPECT_NEAR(angleBetween(rotateTowards(euler(0, 0, 0), euler(0, 90, 0), 30), euler(0, 30, 0)),
                0.0f, 0.05f);
}

TEST(Math, ScalarHelpers) {
    EXPECT_EQ(clamp01(-1.0f), 0.0f);
    EXPECT_EQ(clamp01(2.0f), 1.0f);
    EXPECT_EQ(lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_EQ(lerp(2.0f, 4.0f, 3.0f), 4.0f);
    EXPECT_NEAR(lerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);  // short way round
    EXPECT_NEAR(deltaAngle(10.0f, 350.0f), -20.0f, 1e-4f);
    EXPECT_NEAR(linearToGamma(0.5f), 0.7354f, 1e-3f);
    EXPECT_EQ(linearToGamma(0.0f), 0.0f);
    EXPECT_NEAR(linearToGamma(1.0f), 1.0f, 1e-5f);
}

TEST(RandomNumbers, RangesAndSeeds) {
    Random r(42);
    bool sawLow = false, sawHighMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);  // upper bound excluded
        sawLow |= v == 0;
        sawHighMinusOne |= v == 2;
        float f = r.range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow && sawHighMinusOne);
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(3.0f, 3.0f), 3.0f);  // both bounds included
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

TEST(Clock, StepsCatchUpWithoutSpiralling) {
    FrameClock c;
    struct Case {
        double elapsed;
        int steps;
    };
    const Case cases[] = {{0.02, 1}, {0.01, 0}, {0.01, 1}, {0.05, 2}, {0.01, 1}, {5.0, 8}};
    for (const Case& k : cases) {
        EXPECT_EQ(c.advance(k.elapsed, 1.0).fixedSteps, k.steps) << k.elapsed;
    }
    EXPECT_LT(c.accumulated(), c.fixedStep);       // a slow frame drops what it cannot cover
    EXPECT_EQ(c.advance(0.1, 0.0).fixedSteps, 0);  // paused
}

}  // namespace
}  // namespace bd

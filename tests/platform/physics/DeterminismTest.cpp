/*
 * Drives a vehicle through the same scripted inputs twice, each time in a newly built World, and
 * demands that the two recordings match byte for byte. Values are stored after every step, so a
 * difference that later evens out still shows.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsTestWorld.h"

namespace bd::test {
namespace {

// 30 s of a vehicle driving, steering and braking among falling boxes; every pose recorded.
std::vector<float> run() {
    World world;
    makeGround(world, 400);
    TestVehicle car = makeVehicle(world);
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 12; ++i) {
        boxes.push_back(makeBox(world, "Box", {-6.0f + (i % 4) * 4, 2.0f + i, 20.0f + (i / 4) * 3},
                                {1, 1, 1}, 50));
    }
    std::vector<float> out;
    for (int step = 0; step < 1500; ++step) {
        float t = step * 0.02f;
        // The torque ends at 20 s, step 1000, and the brakes come on after 24 s, so the vehicle
        // coasts in between.
        car.drive(t < 20 ? 5000 : 0);
        car.steer(std::sin(t * 0.5f) * 15);
        car.brake(t > 24 ? 50000 : 0);
        runSteps(world, 1);
        for (GameObject* o : boxes) {
            Vec3 p = o->position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        Vec3 p = car.object->position();
        Quat q = car.object->rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, car.wheels[2]->rpm()});
    }
    return out;
}

TEST(Determinism, SameInputsGiveTheSameRunBitForBit) {
    std::vector<float> a = run();
    std::vector<float> b = run();
    // The sizes are checked first because memcmp reads a's length from both buffers. Comparing
    // bytes also tells 0 from -0, which == would not.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace bd::test

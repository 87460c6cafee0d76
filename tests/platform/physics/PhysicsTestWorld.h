#pragma once
// Helpers for the physics tests: a world with a ground, boxes, and a runner of steps.
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace bd::test {

// Runs `steps` fixed steps (one frame each).
inline void runSteps(World& world, int steps) {
    for (int i = 0; i < steps; ++i) world.runFrame(world.time().fixedDeltaTime);
}

// A flat ground: a triangle mesh of `size` metres square whose top is at y = `height`.
inline GameObject* makeGround(World& world, float size = 200, float height = 0) {
    GameObject* g = world.createObject("Ground");
    g->setPosition({0, height, 0});
    g->addComponent<MeshCollider>()->setPlane({size, size});
    return g;
}

inline GameObject* makeBox(World& world, const char* name, Vec3 pos, Vec3 size, float mass) {
    GameObject* o = world.createObject(name);
    o->setPosition(pos);
    o->addComponent<BoxCollider>()->setSize(size);
    if (mass > 0) o->addComponent<Rigidbody>()->setMass(mass);
    return o;
}

}  // namespace bd::test

#include <array>

#include "platform/physics/WheelCollider.h"

namespace bd::test {

// A test vehicle of 12 t: a box body on four wheels of 0.5 m radius, 6 m apart front to back.
struct TestVehicle {
    static constexpr float kWheelBase = 6;
    static constexpr float kTrack = 2.2f;
    GameObject* object = nullptr;
    Rigidbody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right

    void drive(float rearTorque) {
        for (int i = 2; i < 4; ++i) wheels[i]->motorTorque = rearTorque;
    }
    void brake(float torque) {
        for (WheelCollider* w : wheels) w->brakeTorque = torque;
    }
    void steer(float degrees) { wheels[0]->steerAngle = wheels[1]->steerAngle = degrees; }
    // Speed along the body's forward axis.
    float forwardSpeed() const { return body->inverseTransformDirection(body->velocity()).z; }
};

inline TestVehicle makeVehicle(World& world, Vec3 pos = {0, 0.7f, 0}, Quat rot = Quat(1, 0, 0, 0)) {
    TestVehicle v;
    v.object = world.createObject("Vehicle");
    v.object->setPositionAndRotation(pos, rot);
    auto* box = v.object->addComponent<BoxCollider>();
    box->center = {0, 1.5f, 0};
    box->setSize({2.5f, 2, 10});
    v.body = v.object->addComponent<Rigidbody>();
    v.body->mass = 12000;
    v.body->setCenterOfMass({0, 0.6f, 0});
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        GameObject* w = world.createObject(names[i], v.object);
        w->setLocalPosition({i % 2 ? TestVehicle::kTrack / 2 : -TestVehicle::kTrack / 2, 0,
                             i < 2 ? TestVehicle::kWheelBase / 2 : -TestVehicle::kWheelBase / 2});
        v.wheels[i] = w->addComponent<WheelCollider>();
    }
    return v;
}

}  // namespace bd::test

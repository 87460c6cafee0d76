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

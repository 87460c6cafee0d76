// Physics costs: one fixed step of a level-sized scene (one bus on four wheels, 100 dynamic
// boxes, 3,000 static colliders on a triangle-mesh ground), and the wheels' own share of a
// step for one bus.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace {

using namespace bd;

struct Scene {
    World world;
    Rigidbody* bus = nullptr;
    std::vector<WheelCollider*> wheels;

    explicit Scene(bool boxesMaySleep, int busStepsBelow) {
        GameObject* ground = world.createObject("Ground");
        ground->addComponent<MeshCollider>()->setPlane({600, 600});
        // 3,000 static colliders: kerbs, posts and walls on a grid around the middle.
        for (int i = 0; i < 3000; ++i) {
            GameObject* s = world.createObject("Static");
            float x = static_cast<float>(i % 60) * 8 - 240;
            float z = static_cast<float>(i / 60) * 8 - 200;
            if (std::abs(x) < 20 && std::abs(z) < 30) z += 400;  // keep the bus lane free
            s->setPosition({x, 0.5f, z});
            s->addComponent<BoxCollider>()->setSize({1.5f, 1, 0.3f});
        }
        // 100 dynamic boxes in a loose field, resting on the ground.
        for (int i = 0; i < 100; ++i) {
            GameObject* b = world.createObject("Box");
            b->setPosition({static_cast<float>(i % 10) * 3 - 13.5f + 40, 0.5f,
                            static_cast<float>(i / 10) * 3 - 13.5f});
            b->addComponent<BoxCollider>();
            auto* rb = b->addComponent<Rigidbody>();
            rb->setMass(20);
            if (!boxesMaySleep) rb->setSleepAllowed(false);
        }
        // The bus: 12 t on four wheels.
        GameObject* body = world.createObject("Bus");
        body->setPosition({0, 1.0f, 0});
        body->addComponent<BoxCollider>()->center = {0, 1.6f, 0};
        body->getComponent<BoxCollider>()->setSize({2.5f, 2.4f, 11});
        bus = body->addComponent<Rigidbody>();
        bus->mass = 12000;
        bus->setCenterOfMass({0, 0.8f, 0});
        for (int i = 0; i < 4; ++i) {
            GameObject* w = world.createObject("Wheel", body);
            w->setLocalPosition({i % 2 ? 1.1f : -1.1f, 0.2f, i < 2 ? 3.0f : -3.0f});
            wheels.push_back(w->addComponent<WheelCollider>());
        }
        wheels[0]->configureVehicleSubsteps(10, busStepsBelow, 1);
        for (int i = 0; i < 150; ++i) world.runFrame(0.02);  // settle
        for (WheelCollider* w : wheels) w->brakeTorque = 0;
        wheels[2]->motorTorque = wheels[3]->motorTorque = 450;
    }
};

void BM_FixedStep(benchmark::State& state) {
    Scene scene(state.range(0) != 0, 5);
    for (auto _ : state) scene.world.runFrame(0.02);
    state.counters["bodies"] = static_cast<double>(scene.world.service<PhysicsWorld>().bodyCount());
}
// 1: resting boxes may sleep (as in play); 0: every box is simulated every step.
BENCHMARK(BM_FixedStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The wheels of one bus alone: four rays and the sub-stepped wheel model, per step.
void BM_WheelsOfOneBus(benchmark::State& state) {
    Scene scene(true, static_cast<int>(state.range(0)));
    for (WheelCollider* w : scene.wheels) w->brakeTorque = 50000;
    PhysicsWorldImpl& impl = scene.world.service<PhysicsWorld>().impl();
    btRigidBody& body = *impl.bodies.back()->body;
    for (auto _ : state) {
        impl.stepVehicles(0.02f);
        body.clearForces();
    }
}
// The argument is the number of sub-steps below the speed threshold (the bus stands still).
BENCHMARK(BM_WheelsOfOneBus)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

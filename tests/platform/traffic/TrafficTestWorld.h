#pragma once
// Helpers for the traffic tests: a world with the engine's types, cars built from the real
// templates, and a runner of physics steps.
#include <gtest/gtest.h>

#include <string>

#include "game/GameTypes.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/SceneProblem.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/traffic/TrafficTypes.h"

namespace bd::test {

inline void registerTrafficTestTypes() {
    static bool done = [] {
        registerPhysicsTypes();
        registerRenderTypes();
        registerTrafficTypes();
        registerGameTypes();  // the car templates carry the game's sound and siren components
        return true;
    }();
    (void)done;
}

inline GameObject* buildTemplate(World& world, const std::string& name) {
    registerTrafficTestTypes();
    Template t;
    SceneProblems problems;
    EXPECT_TRUE(TemplateLibrary::instance().find(name, t, problems)) << name;
    for (const SceneProblem& p : problems) ADD_FAILURE() << p.text();
    if (!t) return nullptr;
    return world.instantiate(t);
}

// Runs `steps` fixed steps, one frame each.
inline void runSteps(World& world, int steps) {
    for (int i = 0; i < steps; ++i) world.runFrame(world.time().fixedDeltaTime);
}

}  // namespace bd::test

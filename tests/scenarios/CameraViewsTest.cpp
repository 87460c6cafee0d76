// What the dashboard's cameras draw in the real city with the real bus and dashboard: the map
// looks down without street furniture, people or puffs of dust, and both it and the rear
// mirror stop short of the main view's draw distance; the main view draws everything.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderWorld.h"
#include "scenarios/ScenarioRun.h"
#include "vehicle/WheelDrive.h"

namespace bd::scenario {
namespace {

bool draws(const Camera* cam, int layer) {
    return cam && layer >= 0 && (static_cast<std::uint32_t>(cam->cullingMask) >> layer) & 1u;
}

Camera* cameraNamed(World& w, const std::string& name) {
    for (Camera* c : w.service<RenderWorld>().cameras()) {
        if (c->gameObject().name == name) return c;
    }
    return nullptr;
}

// The layer of the first object of the world named `name` that has a component `T`.
template <class T>
int layerOf(World& w, const std::string& name) {
    for (T* c : w.findObjectsOfType<T>(true)) {
        if (c->gameObject().name == name) return c->gameObject().layer;
    }
    return -1;
}

TEST(CameraViews, TheMapAndTheMirrorDrawWhatTheirViewsNeed) {
    RunOptions o;
    o.maxSeconds = 2;
    o.everyFrame = [](World& w, Notes& n) {
        if (n.count("done")) return;
        n["done"] = 1;
        const Camera* map = cameraNamed(w, "MapCamera");
        const Camera* mirror = cameraNamed(w, "MirrorCamera");
        const Camera* main = Camera::main();
        n["map"] = map != nullptr;
        n["mirror"] = mirror != nullptr;
        n["main"] = main != nullptr;
        if (!map || !mirror || !main) return;
        n["map far"] = map->farClipPlane;
        n["map height"] = map->gameObject().position().y;
        n["mirror far"] = mirror->farClipPlane;
        n["main far"] = main->farClipPlane;
        struct Thing {
            const char* what;
            int layer;
        };
        // The bus's own body (the people about the streets have bodies too).
        const GameObject* busBody = levelBus() ? levelBus()->gameObject().find("Body") : nullptr;
        const Thing things[] = {
            {"street light", layerOf<MeshRenderer>(w, "StreetLight")},
            {"dust", layerOf<ParticleEffect>(w, "DustLeft")},
            {"bus", busBody ? busBody->layer : -1},
            {"block", layerOf<MeshRenderer>(w, "NorthWestBlock")},
        };
        for (const Thing& t : things) {
            const std::string what = t.what;
            n[what + " layer"] = t.layer;
            n[what + " on map"] = draws(map, t.layer);
            n[what + " in mirror"] = draws(mirror, t.layer);
            n[what + " in main"] = draws(main, t.layer);
        }
        n["people on map"] = draws(map, Layers::nameToLayer("People"));
        n["people in main"] = draws(main, Layers::nameToLayer("People"));
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    Notes& n = r.notes;
    ASSERT_EQ(n["map"], 1) << "the dashboard has no map camera";
    ASSERT_EQ(n["mirror"], 1) << "the dashboard has no mirror camera";
    ASSERT_EQ(n["main"], 1);

    // The map reaches the ground below it, and no further than the tallest tower's height
    // would ask; the mirror sees what is near behind, a good deal less than the main view.
    EXPECT_GT(n["map far"], n["map height"] + 1);
    EXPECT_LE(n["map far"], 200);
    EXPECT_LE(n["mirror far"], 150);
    EXPECT_LT(n["mirror far"], n["main far"]);

    EXPECT_EQ(n["street light layer"], Layers::nameToLayer("Props"));
    EXPECT_EQ(n["dust layer"], Layers::nameToLayer("TransparentFX"));
    for (const char* what : {"street light", "dust"}) {
        const std::string w = what;
        EXPECT_EQ(n[w + " on map"], 0) << what;
        EXPECT_EQ(n[w + " in mirror"], 1) << what;
        EXPECT_EQ(n[w + " in main"], 1) << what;
    }
    EXPECT_EQ(n["people on map"], 0);
    EXPECT_EQ(n["people in main"], 1);
    for (const char* what : {"bus", "block"}) {
        const std::string w = what;
        EXPECT_GE(n[w + " layer"], 0) << what;
        EXPECT_EQ(n[w + " on map"], 1) << what;
        EXPECT_EQ(n[w + " in mirror"], 1) << what;
        EXPECT_EQ(n[w + " in main"], 1) << what;
    }
}

}  // namespace
}  // namespace bd::scenario

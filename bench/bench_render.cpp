// Frame cost of a city: 3,000 static objects (buildings, roofs, kerbs, lamp posts, trees), a
// bus and traffic moving through it, dust and exhaust, an overhead map drawn into a texture
// and a HUD of a few hundred quads, at 1280x720 on the offscreen renderer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/UiDrawList.h"

namespace bd {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kStaticObjects = 3000;

struct City {
    World world;
    GameObject* bus = nullptr;
    std::vector<GameObject*> cars;
    UiDrawList ui;

    explicit City(bool gpu, OffscreenContext* ctx) {
        RenderWorld& rw = world.service<RenderWorld>();
        if (gpu && ctx) rw.setBackend(ctx->createBackend());
        build();
    }

    MeshRenderer* place(const std::string& name, PrimitiveKind kind, Vec3 pos, Vec3 size,
                        Color color, bool isStatic, GameObject* parent = nullptr) {
        GameObject* o = world.createObject(name, parent);
        o->setLocalPosition(pos);
        auto* r = o->addComponent<MeshRenderer>();
        r->primitive = kind;
        r->size = size;
        r->material->baseColor = color;
        r->isStatic = isStatic;
        return r;
    }

    void build() {
        Random rnd(42);
        GameObject* settings = world.createObject("Settings");
        auto* env = settings->addComponent<RenderSettings>();
        env->fog = true;
        GameObject* sun = world.createObject("Sun");
        sun->setForward({-0.4f, -0.8f, 0.45f});
        sun->addComponent<Light>();

        // Ground and streets: a 20 x 20 grid of blocks, 30 m apart.
        place("Ground", PrimitiveKind::Plane, {0, 0, 0}, {700, 0, 700}, {0.35f, 0.45f, 0.3f, 1},
              true);
        int made = 1;
        const Color palette[] = {{0.8f, 0.75f, 0.7f, 1},
                                 {0.6f, 0.6f, 0.65f, 1},
                                 {0.75f, 0.5f, 0.4f, 1},
                                 {0.9f, 0.85f, 0.6f, 1}};
        for (int bz = -10; bz < 10 && made < kStaticObjects; ++bz) {
            for (int bx = -10; bx < 10 && made < kStaticObjects; ++bx) {
                Vec3 c(bx * 30.0f + 15, 0, bz * 30.0f + 15);
                place("Road", PrimitiveKind::Box, c + Vec3(0, 0.01f, -15), {30, 0.02f, 8},
                      {0.2f, 0.2f, 0.22f, 1}, true);
                ++made;
                // Four buildings with roofs, kerbs, lamp posts and trees per block.
                for (int i = 0; i < 4 && made < kStaticObjects; ++i) {
                    Vec3 p = c + Vec3((i % 2) * 12 - 6, 0, (i / 2) * 12 - 6);
                    float h = rnd.range(4.0f, 18.0f);
                    place("Building", PrimitiveKind::Box, p + Vec3(0, h / 2, 0), {9, h, 9},
                          palette[rnd.range(0, 4)], true);
                    place("Roof", PrimitiveKind::Wedge, p + Vec3(0, h + 1, 0), {9, 2, 9},
                          {0.5f, 0.2f, 0.15f, 1}, true);
                    made += 2;
                }
                for (int i = 0; i < 2 && made < kStaticObjects; ++i) {
                    place("Kerb", PrimitiveKind::Box, c + Vec3(0, 0.1f, i ? -11.5f : 11.5f),
                          {30, 0.2f, 0.4f}, {0.7f, 0.7f, 0.7f, 1}, true);
                    ++made;
                }
                place("LampPost", PrimitiveKind::Cylinder, c + Vec3(-13, 2.5f, -12),
                      {0.2f, 5, 0.2f}, {0.3f, 0.3f, 0.3f, 1}, true);
                place("Tree", PrimitiveKind::Sphere, c + Vec3(13, 3, -12), {3, 3, 3},
                      {0.2f, 0.55f, 0.2f, 1}, true);
                made += 2;
            }
        }
        while (made < kStaticObjects) {  // benches along the main street
            place("Bench", PrimitiveKind::RoundedBox, {made % 600 - 300.0f, 0.3f, 4},
                  {2, 0.6f, 0.6f}, {0.5f, 0.35f, 0.2f, 1}, true);
            ++made;
        }

        // The bus: a model of several parts, with dust behind its wheels.
        bus = world.createObject("Bus");
        bus->setPosition({0, 0, -150});
        auto* body = bus->addComponent<MeshRenderer>();
        body->parts = {
            {PrimitiveKind::RoundedBox, {2.5f, 2.8f, 11}, 0.3f, {0, 1.9f, 0}, {0, 0, 0}, nullptr},
            {PrimitiveKind::Box,
             {2.52f, 0.9f, 9},
             0.1f,
             {0, 2.4f, 0.5f},
             {0, 0, 0},
             Material::make({0.2f, 0.3f, 0.4f, 1})},
        };
        body->material->baseColor = {0.95f, 0.75f, 0.1f, 1};
        for (int i = 0; i < 4; ++i) {
            place("Wheel", PrimitiveKind::Cylinder,
                  {i % 2 ? 1.2f : -1.2f, 0.5f, i / 2 ? 3.5f : -3.5f}, {1, 0.4f, 1},
                  {0.1f, 0.1f, 0.1f, 1}, false, bus)
                ->gameObject()
                .setLocalEulerAngles({0, 0, 90});
        }
        for (int i = 0; i < 2; ++i) {
            GameObject* dust = world.createObject("Dust", bus);
            dust->setLocalPosition({i ? 1.2f : -1.2f, 0.2f, -4});
            dust->setLocalEulerAngles({-20, 180, 0});
            dust->addComponent<ParticleEffect>()->play();
        }
        // Traffic on the cross streets.
        for (int i = 0; i < 20; ++i) {
            GameObject* car = world.createObject("Car");
            car->setPosition({rnd.range(-40.0f, 40.0f), 0, rnd.range(-140.0f, 60.0f)});
            auto* r = car->addComponent<MeshRenderer>();
            r->parts = {
                {PrimitiveKind::RoundedBox, {1.8f, 1, 4.2f}, 0.2f, {0, 0.7f, 0}, {}, nullptr},
                {PrimitiveKind::Box, {1.6f, 0.6f, 2}, 0.1f, {0, 1.5f, -0.2f}, {}, nullptr}};
            r->material->baseColor = palette[i % 4];
            cars.push_back(car);
        }

        // Chase camera behind the bus, and the dashboard's map camera.
        GameObject* cam = world.createObject("Main Camera", bus);
        cam->tag = "MainCamera";
        cam->setLocalPosition({0, 5, -12});
        cam->setLocalEulerAngles({12, 0, 0});
        cam->addComponent<Camera>()->farClipPlane = 300;
        GameObject* mapObj = world.createObject("MapCamera", bus);
        mapObj->setLocalPosition({0, 80, 0});
        mapObj->setEulerAngles({90, 0, 0});
        auto* map = mapObj->addComponent<Camera>();
        map->orthographic = true;
        map->orthographicSize = 30;
        map->targetTexture = Texture::renderTarget(256, 256);

        // A HUD: panels, a map frame with the map, and a few hundred glyph-sized quads that
        // share one atlas texture.
        auto atlas = Texture::fromImage(Image(256, 256));
        for (auto& b : atlas->image().rgba) b = 255;
        ui.addRect({20, 20, 300, 80}, {0, 0, 0, 0.5f});
        ui.addRect({960, 20, 300, 80}, {0, 0, 0, 0.5f});
        ui.addRect({1000, 420, 260, 260}, {0.1f, 0.1f, 0.1f, 0.8f});
        ui.addRect({1010, 430, 240, 240}, {1, 1, 1, 1}, map->targetTexture);
        for (int i = 0; i < 300; ++i) {
            float x = 30.0f + (i % 60) * 14, y = 30.0f + (i / 60) * 14;
            ui.addRect({x, y, 10, 12}, {1, 1, 1, 1}, atlas, {0, 0}, {0.05f, 0.05f});
        }
        ui.addRect({540, 600, 200, 100}, {0.2f, 0.2f, 0.2f, 0.7f});
    }

    // The bus drives up the main street and starts over at its end, so every frame sees the
    // city, however many frames a benchmark runs.
    void step() {
        Vec3 p = bus->position();
        p.z = p.z > 150 ? -150 : p.z + 0.2f;
        bus->setPosition(p);
        for (GameObject* c : cars) {
            Vec3 q = c->position();
            q.z = q.z > 60 ? -140 : q.z + 0.1f;
            c->setPosition(q);
        }
        world.runFrame(1.0 / 60);
    }
};

OffscreenContext* context() {
    static OffscreenContext ctx;
    return ctx.ok() ? &ctx : nullptr;
}

// Per-frame figures, averaged over the run, with the worst frame's draw calls.
struct FrameFigures {
    double drawCalls = 0, shadowDraws = 0, sceneDraws = 0, uiBatches = 0, triangles = 0;
    int maxDrawCalls = 0;
    int frames = 0;

    void add(const RenderStats& s) {
        drawCalls += s.drawCalls;
        shadowDraws += s.shadowCasters;
        sceneDraws += s.sceneDraws;
        uiBatches += s.uiBatches;
        triangles += static_cast<double>(s.triangles);
        maxDrawCalls = std::max(maxDrawCalls, s.drawCalls);
        ++frames;
    }
    void report(benchmark::State& state, const RenderWorld& rw) const {
        const double n = frames > 0 ? frames : 1;
        state.counters["drawCalls"] = drawCalls / n;
        state.counters["maxDrawCalls"] = maxDrawCalls;
        state.counters["shadowDraws"] = shadowDraws / n;
        state.counters["sceneDraws"] = sceneDraws / n;
        state.counters["uiBatches"] = uiBatches / n;
        state.counters["triangles"] = triangles / n;
        state.counters["staticBatches"] = rw.stats().staticBatches;
    }
};

// The whole frame on the software rasteriser, waited for.
void BM_CityFrameOffscreen(benchmark::State& state) {
    OffscreenContext* ctx = context();
    if (!ctx) {
        state.SkipWithError("offscreen OpenGL is not available");
        return;
    }
    City city(true, ctx);
    RenderWorld& rw = city.world.service<RenderWorld>();
    for (int i = 0; i < 3; ++i) {  // static batches and GPU buffers are made here
        city.step();
        rw.drawFrame(kWidth, kHeight, &city.ui);
        rw.finish();
    }
    FrameFigures figures;
    for (auto _ : state) {
        city.step();
        rw.drawFrame(kWidth, kHeight, &city.ui);
        rw.finish();
        figures.add(rw.stats());
    }
    figures.report(state, rw);
}
BENCHMARK(BM_CityFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame planned without a GPU (a headless run): culling, batching, sorting.
void BM_CityFramePlanOnly(benchmark::State& state) {
    City city(false, nullptr);
    RenderWorld& rw = city.world.service<RenderWorld>();
    city.step();
    rw.drawFrame(kWidth, kHeight, &city.ui);
    FrameFigures figures;
    for (auto _ : state) {
        city.step();
        rw.drawFrame(kWidth, kHeight, &city.ui);
        figures.add(rw.stats());
    }
    figures.report(state, rw);
}
BENCHMARK(BM_CityFramePlanOnly)->Unit(benchmark::kMillisecond);

// Rebuilding the static scenery of one neighbourhood after a building moved.
void BM_StaticCellRebuild(benchmark::State& state) {
    City city(false, nullptr);
    RenderWorld& rw = city.world.service<RenderWorld>();
    rw.drawFrame(kWidth, kHeight);
    GameObject* building = city.world.find("Building");
    for (auto _ : state) {
        building->translate({0, 0.001f, 0});
        rw.drawFrame(kWidth, kHeight);
    }
}
BENCHMARK(BM_StaticCellRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bd

BENCHMARK_MAIN();

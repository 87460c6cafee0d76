// Pictures of the finer effects: glass, fog and particles.
#include "RenderFixture.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"

namespace bd::test {
namespace {

constexpr int kW = 320, kH = 240;

// Keeps the settings object that plainView creates, so a test can change it, for instance to add
// fog, before drawing. Call plainView first: settings is null until then.
class Effects : public RenderFixture {
protected:
    // A camera looking along +z at a flat unlit-looking backdrop: no sun, full ambient.
    Camera* plainView(Color sky) {
        auto* env = world.createObject("Settings")->addComponent<RenderSettings>();
        env->ambientColor = {1, 1, 1, 1};
        env->skyColor = sky;
        settings = env;
        return camera({0, 0, 0}, {0, 0, 1});
    }
    RenderSettings* settings = nullptr;
};

TEST_F(Effects, GlassBlendsOverWhatIsBehindIt) {
    plainView({0, 0, 0, 1});
    // Ambient light on a face toward the camera is 0.75 of the colour (no sun).
    shape("Wall", PrimitiveKind::Box, {0, 0, 10}, {20, 20, 1}, {1, 0, 0, 1});
    MeshRenderer* pane =
        shape("Pane", PrimitiveKind::Box, {0, 0, 5}, {2, 2, 0.1f}, {0, 0, 1, 0.5f});
    // The 0.5 alpha of the colour is meant to blend, so the material is marked transparent as
    // well.
    pane->material->transparent = true;
    Image img = frame(kW, kH, nullptr, "render_glass.png");
    Rgb through = meanColor(img, kW / 2, kH / 2);
    // The pane covers only the middle of the picture; near the left edge the wall is seen
    // directly.
    Rgb beside = meanColor(img, 20, kH / 2);
    expectColor(beside, {0.75f, 0, 0}, 0.03f, "the wall alone");
    // Half of the pane's lit blue, 0.5 x 0.75 = 0.375, over half of the wall's lit red.
    expectColor(through, {0.375f, 0, 0.375f}, 0.03f, "half wall, half glass");
}

TEST_F(Effects, FogTurnsFarThingsIntoTheFogColour) {
    plainView({0, 0, 0, 1});
    settings->fog = true;
    settings->fogColor = {0, 1, 0, 1};
    // The near box's front face is at depth 7, before the fog starts; the far one's is at 149,
    // beyond where it is complete.
    settings->fogStart = 20;
    settings->fogEnd = 100;
    shape("Near", PrimitiveKind::Box, {-2, 0, 8}, {2, 2, 2}, {1, 1, 1, 1});
    shape("Far", PrimitiveKind::Box, {30, 0, 150}, {40, 40, 2}, {1, 1, 1, 1});
    Camera* cam = Camera::main();
    // Moves the far plane out past the far box, which would otherwise risk being clipped.
    cam->farClipPlane = 300;
    Image img = frame(kW, kH, nullptr, "render_fog.png");
    // Finds the pixels to sample by projecting the middle of each front face.
    Vec3 n = cam->worldToScreenPoint({-2, 0, 7}, kW, kH);
    Vec3 f = cam->worldToScreenPoint({30, 0, 149}, kW, kH);
    expectColor(meanColor(img, int(n.x), int(n.y)), {0.75f, 0.75f, 0.75f}, 0.04f, "near: clear");
    expectColor(meanColor(img, int(f.x), int(f.y)), {0, 1, 0}, 0.03f, "far: all fog");
}

TEST_F(Effects, ParticlesShowWhilePlayingAndFadeAfterStop) {
    plainView({0, 0, 0, 1});
    GameObject* o = world.createObject("Dust");
    o->setPosition({0, -0.5f, 6});
    // Turns the emitter upwards, so the particles rise through the point sampled below, 0.2 m
    // above it.
    o->setForward({0, 1, 0});
    auto* dust = o->addComponent<ParticleEffect>();
    dust->color = {1, 1, 1, 1};
    dust->rate = 200;
    dust->speed = 1;
    dust->spread = 10;
    dust->size = 0.6f;
    dust->endSize = 0.6f;
    dust->lifetime = 1;
    dust->play();
    // A third of a second at 200 a second is about 67 particles, none yet at the end of its 1 s
    // life.
    for (int i = 0; i < 20; ++i) world.runFrame(1.0 / 60);
    Image playing = frame(kW, kH, nullptr, "render_particles.png");
    Vec3 s = Camera::main()->worldToScreenPoint({0, -0.3f, 6}, kW, kH);
    EXPECT_GT(meanColor(playing, int(s.x), int(s.y), 4).luminance(), 0.3f);
    EXPECT_EQ(render().stats().particles, static_cast<int>(dust->particles().size()));

    dust->stop();
    // 1.5 s is longer than a particle's life, so even those born just before the stop are gone.
    for (int i = 0; i < 90; ++i) world.runFrame(1.0 / 60);
    Image after = frame(kW, kH);
    EXPECT_LT(meanColor(after, int(s.x), int(s.y), 4).luminance(), 0.01f);
}

}  // namespace
}  // namespace bd::test

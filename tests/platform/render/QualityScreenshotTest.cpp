// The quality knobs on the offscreen renderer: a lower render scale draws the 3D view with
// fewer pixels and scales it up under a UI still drawn at the screen's own size; a kept shadow
// map and kept render-texture pictures are shown again between their redraws.
#include "RenderFixture.h"
#include "platform/render/RenderSettings.h"

namespace bd::test {
namespace {

constexpr int kW = 640, kH = 360;

class Quality : public RenderFixture {};

// How many columns of row `y`, from x0 to x1, are neither the colour at x0 nor the one at
// x1: the width of the soft band between them.
int blendedColumns(const Image& img, int y, int x0, int x1) {
    const Rgb a = meanColor(img, x0, y, 0), b = meanColor(img, x1, y, 0);
    auto near = [](Rgb p, Rgb q) {
        return std::abs(p.r - q.r) < 0.02f && std::abs(p.g - q.g) < 0.02f &&
               std::abs(p.b - q.b) < 0.02f;
    };
    int n = 0;
    for (int x = x0; x <= x1; ++x) {
        Rgb p = meanColor(img, x, y, 0);
        if (!near(p, a) && !near(p, b)) ++n;
    }
    return n;
}

TEST_F(Quality, ALowRenderScaleKeepsTheUiAtFullResolution) {
    // A bright wall whose left edge crosses the middle of the picture, in front of the sky.
    shape("Wall", PrimitiveKind::Box, {-5.05f, 0, 0}, {10, 20, 1}, {1, 1, 1, 1});
    camera({0, 0, -10}, {0, 0, 0});
    auto* env = world.createObject("Look")->addComponent<RenderSettings>();
    env->ambientColor = {1, 1, 1, 1};  // the wall is plain white, unlit

    UiDrawList ui;
    ui.addRect({101, 41, 57, 33}, {0, 1, 0, 1});  // a green HUD panel on odd pixels

    const Rgb green{0, 1, 0};
    Image full = frame(kW, kH, &ui, "render_scale_full.png");
    render().quality.renderScale = 0.25f;
    Image low = frame(kW, kH, &ui, "render_scale_low.png");

    ASSERT_EQ(low.width, kW);
    ASSERT_EQ(low.height, kH);
    EXPECT_EQ(render().lastPlan().sceneWidth, kW / 4);
    EXPECT_EQ(render().lastPlan().sceneHeight, kH / 4);
    // The wall's edge: sharp at full scale, a soft band of scaled-up pixels at a quarter.
    const int y = kH / 2 + 60;
    EXPECT_LE(blendedColumns(full, y, kW / 2 - 20, kW / 2 + 20), 1);
    EXPECT_GE(blendedColumns(low, y, kW / 2 - 20, kW / 2 + 20), 3);
    // The HUD panel has the same crisp edges in both pictures: it covers exactly its own
    // pixels, and the wall right next to it has the wall's colour.
    for (const Image* img : {&full, &low}) {
        const Rgb wall = meanColor(*img, 80, 57, 0);
        expectColor(meanColor(*img, 101, 41, 0), green, 0.01f, "the panel's first pixel");
        expectColor(meanColor(*img, 157, 73, 0), green, 0.01f, "the panel's last pixel");
        expectColor(meanColor(*img, 100, 57, 0), wall, 0.01f, "left of the panel");
        expectColor(meanColor(*img, 158, 57, 0), wall, 0.01f, "right of the panel");
        expectColor(meanColor(*img, 129, 40, 0), wall, 0.01f, "above the panel");
        expectColor(meanColor(*img, 129, 74, 0), wall, 0.01f, "below the panel");
    }
}

TEST_F(Quality, AKeptShadowMapStillShadowsTheGroundBetweenRedraws) {
    shape("Ground", PrimitiveKind::Plane, {0, 0, 0}, {40, 0, 40}, {0.7f, 0.7f, 0.7f, 1});
    shape("Box", PrimitiveKind::Box, {0, 2, 0}, {2, 4, 2}, {0.9f, 0.1f, 0.1f, 1});
    sun(Vec3(-std::cos(50 * kDeg2Rad), -std::sin(50 * kDeg2Rad), 0));
    Camera* cam = camera({0, 10, -14}, {0, 0, 0});
    render().quality.shadowInterval = 3;

    auto shadowDepth = [&](const Image& img) {
        Vec3 lit = cam->worldToScreenPoint({4, 0, 0}, kW, kH);
        Vec3 shade = cam->worldToScreenPoint({-2.6f, 0, 0}, kW, kH);
        return meanColor(img, int(shade.x), int(shade.y), 3).luminance() /
               meanColor(img, int(lit.x), int(lit.y), 3).luminance();
    };
    std::vector<int> casters;
    for (int i = 0; i < 6; ++i) {
        Image img = frame(kW, kH);
        casters.push_back(render().stats().shadowCasters);
        EXPECT_TRUE(render().lastPlan().shadow.enabled);
        EXPECT_LT(shadowDepth(img), 0.7f) << "frame " << i << ": the shadow is there";
    }
    // Drawn on every third frame only, shown again on the others.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(casters[i] > 0, i % 3 == 0) << "frame " << i;
}

TEST_F(Quality, RenderTexturesRedrawEveryNthFrameAtTheirShareOfTheSize) {
    shape("Ground", PrimitiveKind::Plane, {0, 0, 0}, {60, 0, 60}, {0.3f, 0.8f, 0.3f, 1});
    camera({0, 3, -20}, {0, 0, 0});
    GameObject* mirrorObj = world.createObject("MirrorCamera");
    mirrorObj->setPosition({0, 3, 20});
    mirrorObj->lookAt({0, 0, 0});
    auto* mirror = mirrorObj->addComponent<Camera>();
    mirror->targetTexture = Texture::renderTarget(480, 128);
    UiDrawList ui;
    ui.addRect({100, 20, 240, 64}, {1, 1, 1, 1}, mirror->targetTexture);

    render().quality.targetScale = 0.5f;
    render().quality.targetInterval = 2;
    std::vector<bool> drawn;
    for (int i = 0; i < 5; ++i) {
        Image img = frame(kW, kH, &ui);
        drawn.push_back(render().lastPlan().views.size() == 2);
        // The picture stays on screen whether or not it was drawn this frame.
        Rgb ground = meanColor(img, 220, 75, 2);
        EXPECT_GT(ground.g, 0.25f) << "frame " << i << ": the ground shows";
        EXPECT_GT(ground.g, ground.r * 2) << "frame " << i;
    }
    EXPECT_EQ(mirror->targetTexture->width(), 240);
    EXPECT_EQ(mirror->targetTexture->height(), 64);
    // Drawn at once when it changes size, then every second frame.
    EXPECT_EQ(drawn, (std::vector<bool>{true, true, false, true, false}));

    render().quality.targetScale = 1;
    frame(kW, kH, &ui);
    EXPECT_EQ(mirror->targetTexture->width(), 480) << "back to the size it was made with";
    EXPECT_EQ(render().lastPlan().views.size(), 2u) << "drawn at once at its new size";
}

}  // namespace
}  // namespace bd::test

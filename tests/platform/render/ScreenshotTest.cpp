// Pictures from the offscreen renderer: a lit scene with a shadow, UI quads over it, and an
// overhead map drawn into a texture and shown by a UI quad.
#include "RenderFixture.h"

namespace bd::test {
namespace {

constexpr int kW = 640, kH = 360;

class Screenshots : public RenderFixture {};

TEST_F(Screenshots, SunLitBoxCastsAShadowOnTheGround) {
    shape("Ground", PrimitiveKind::Plane, {0, 0, 0}, {40, 0, 40}, {0.7f, 0.7f, 0.7f, 1});
    shape("Box", PrimitiveKind::Box, {0, 2, 0}, {2, 4, 2}, {0.9f, 0.1f, 0.1f, 1});
    // The sun shines down at 50 degrees toward -x: the shadow lies on the box's left.
    sun(Vec3(-std::cos(50 * kDeg2Rad), -std::sin(50 * kDeg2Rad), 0));
    Camera* cam = camera({0, 10, -14}, {0, 0, 0});

    Image img = frame(kW, kH, nullptr, "render_shadow.png");
    ASSERT_EQ(img.width, kW);

    auto at = [&](Vec3 p) {
        Vec3 s = cam->worldToScreenPoint(p, kW, kH);
        return meanColor(img, int(s.x), int(s.y), 3);
    };
    Rgb lit = at({4, 0, 0});
    Rgb shadow = at({-2.6f, 0, 0});
    Rgb boxTop = at({0, 4, 0});
    EXPECT_GT(lit.luminance(), 0.45f);
    EXPECT_LT(shadow.luminance(), lit.luminance() * 0.7f) << "the shadowed ground is darker";
    EXPECT_GT(shadow.luminance(), 0.05f) << "ambient light still reaches the shadow";
    EXPECT_GT(boxTop.r, 0.5f);
    EXPECT_LT(boxTop.g, 0.2f);
    // The sky fills the top of the picture.
    expectColor(meanColor(img, kW / 2, 3), {0.53f, 0.71f, 0.90f}, 0.03f, "sky");
    EXPECT_GT(render().stats().shadowCasters, 0);
}

TEST_F(Screenshots, UiQuadsBlendAndClipOverTheScene) {
    camera({0, 2, -10}, {0, 0, 0});
    auto checker = Texture::fromImage(Image(2, 2));
    checker->smooth = false;
    const std::uint8_t red[4] = {255, 0, 0, 255}, blue[4] = {0, 0, 255, 255};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            const std::uint8_t* c = (x + y) % 2 ? blue : red;
            std::copy(c, c + 4, checker->image().pixel(x, y));
        }
    }

    UiDrawList ui;
    ui.addRect({40, 40, 200, 100}, {0, 1, 0, 1});            // green panel
    ui.addRect({140, 40, 100, 100}, {1, 1, 1, 0.5f});        // half-white over its right half
    ui.addRect({300, 40, 100, 100}, {1, 1, 1, 1}, checker);  // textured quad
    UiQuad& clipped =
        ui.addRect({450, 40, 100, 100}, {1, 1, 0, 1});  // yellow, masked to its top half
    clipped.clipped = true;
    clipped.clip = {450, 40, 100, 50};

    Image img = frame(kW, kH, &ui, "render_ui.png");
    expectColor(meanColor(img, 80, 90), {0, 1, 0}, 0.02f, "green panel");
    expectColor(meanColor(img, 190, 90), {0.5f, 1, 0.5f}, 0.03f, "half-white blended over green");
    expectColor(meanColor(img, 325, 65), {1, 0, 0}, 0.02f, "checker top-left is red");
    expectColor(meanColor(img, 375, 65), {0, 0, 1}, 0.02f, "checker top-right is blue");
    expectColor(meanColor(img, 325, 115), {0, 0, 1}, 0.02f, "checker bottom-left is blue");
    expectColor(meanColor(img, 500, 60), {1, 1, 0}, 0.02f, "inside the mask");
    expectColor(meanColor(img, 500, 120), {0.53f, 0.71f, 0.90f}, 0.03f,
                "the masked-out half shows the sky");
    // Four batches: the opaque green panel is written unblended and the half-white quad over
    // it blended, the texture breaks it, the clip another.
    EXPECT_EQ(render().stats().uiBatches, 4);
}

// A counter's drum scrolls its strip past the top edge as it rolls from 9 to 0: a texture that
// repeats shows its bottom again there, where a clamped one shows a blank band.
TEST_F(Screenshots, ARepeatingTextureStartsAgainPastItsEdge) {
    camera({0, 2, -10}, {0, 0, 0});
    auto strip = Texture::fromImage(Image(1, 2));  // top row red, bottom row blue
    strip->smooth = false;
    const std::uint8_t red[4] = {255, 0, 0, 255}, blue[4] = {0, 0, 255, 255};
    std::copy(red, red + 4, strip->image().pixel(0, 0));
    std::copy(blue, blue + 4, strip->image().pixel(0, 1));
    for (bool repeat : {false, true}) {
        strip->repeat = repeat;
        UiDrawList ui;
        // v from -0.5 to 0.5: the upper half of the quad lies above the picture's top row.
        UiQuad& q = ui.addRect({40, 40, 100, 100}, {1, 1, 1, 1}, strip);
        q.uv[0] = q.uv[1] = {0, -0.5f};
        q.uv[2] = q.uv[3] = {1, 0.5f};
        Image img = frame(kW, kH, &ui, repeat ? "render_repeat.png" : "");
        expectColor(meanColor(img, 90, 115), {1, 0, 0}, 0.02f, "the top row in the lower half");
        if (repeat) {
            expectColor(meanColor(img, 90, 65), {0, 0, 1}, 0.02f, "the bottom row again above it");
        } else {
            expectColor(meanColor(img, 90, 65), {1, 0, 0}, 0.02f, "a clamped edge repeats its row");
        }
    }
}

TEST_F(Screenshots, OverheadMapDrawsIntoATextureShownByTheUi) {
    shape("Ground", PrimitiveKind::Plane, {0, 0, 0}, {60, 0, 60}, {0.3f, 0.3f, 0.3f, 1});
    shape("East", PrimitiveKind::Box, {5, 0.5f, 0}, {2, 1, 2}, {1, 0, 0, 1});
    shape("West", PrimitiveKind::Box, {-5, 0.5f, 0}, {2, 1, 2}, {0, 0, 1, 1});
    shape("North", PrimitiveKind::Box, {0, 0.5f, 5}, {2, 1, 2}, {0, 1, 0, 1});
    sun({0.2f, -1, 0.3f});
    camera({0, 3, -20}, {0, 0, 0});

    GameObject* mapObj = world.createObject("MapCamera");
    mapObj->setPosition({0, 50, 0});
    mapObj->setEulerAngles({90, 0, 0});
    ASSERT_NEAR(mapObj->forward().y, -1, 1e-4f) << "a 90 degree turn about x looks straight down";
    auto* map = mapObj->addComponent<Camera>();
    map->orthographic = true;
    map->orthographicSize = 10;
    map->clearFlags = CameraClear::SolidColor;
    map->clearColor = {0, 0, 0, 1};
    map->targetTexture = Texture::renderTarget(128, 128);

    UiDrawList ui;
    ui.addRect({400, 50, 200, 200}, {1, 1, 1, 1}, map->targetTexture);
    Image img = frame(kW, kH, &ui, "render_map.png");

    // The map texture itself: north up, east right, as seen from above.
    const Image& m = map->targetTexture->image();
    ASSERT_EQ(m.width, 128);
    Rgb east = meanColor(m, 96, 64), west = meanColor(m, 32, 64), north = meanColor(m, 64, 32);
    EXPECT_GT(east.r, 0.6f);
    EXPECT_LT(east.b, 0.2f);
    EXPECT_GT(west.b, 0.6f);
    EXPECT_GT(north.g, 0.6f);
    EXPECT_LT(meanColor(m, 64, 96).g, 0.5f) << "nothing green to the south";

    // The same picture on screen, through the UI quad.
    Rgb sEast = meanColor(img, 400 + 150, 150), sWest = meanColor(img, 400 + 50, 150);
    Rgb sNorth = meanColor(img, 500, 100);
    EXPECT_GT(sEast.r, 0.6f);
    EXPECT_GT(sWest.b, 0.6f);
    EXPECT_GT(sNorth.g, 0.6f);
}

TEST_F(Screenshots, EmissionLightsASurfaceAndSwitchesOff) {
    // A dark scene: no sun, little ambient light. The lamp glows only while emission is on.
    camera({0, 0, -5}, {0, 0, 0});
    MeshRenderer* lamp =
        shape("Lamp", PrimitiveKind::Sphere, {0, 0, 0}, {2, 2, 2}, {0.1f, 0.1f, 0.1f, 1}, true);
    lamp->material->setEmissionColor({1, 0.9f, 0.2f, 1});

    lamp->material->enableEmission();
    Rgb on = meanColor(frame(kW, kH), kW / 2, kH / 2);
    lamp->material->disableEmission();
    Rgb off = meanColor(frame(kW, kH), kW / 2, kH / 2);
    EXPECT_GT(on.r, 0.9f);
    EXPECT_GT(on.g, 0.8f);
    EXPECT_LT(off.r, 0.2f) << "the static batch follows the material's switch";
}

}  // namespace
}  // namespace bd::test

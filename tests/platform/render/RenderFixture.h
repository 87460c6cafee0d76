#pragma once
// A world drawn on the offscreen renderer, with helpers to place shapes and read pixels.
// One EGL context serves a whole test program; tests skip only when it cannot be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/UiDrawList.h"

namespace bd::test {

inline OffscreenContext* sharedOffscreen() {
    static std::unique_ptr<OffscreenContext> ctx = std::make_unique<OffscreenContext>();
    return ctx->ok() ? ctx.get() : nullptr;
}

struct Rgb {
    float r, g, b;
    float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

// Mean colour (0..1) of the square of `radius` pixels around (x, y), top-left origin.
inline Rgb meanColor(const Image& img, int x, int y, int radius = 2) {
    double s[3] = {0, 0, 0};
    int n = 0;
    for (int yy = y - radius; yy <= y + radius; ++yy) {
        for (int xx = x - radius; xx <= x + radius; ++xx) {
            if (xx < 0 || yy < 0 || xx >= img.width || yy >= img.height) continue;
            const std::uint8_t* p = img.pixel(xx, yy);
            for (int c = 0; c < 3; ++c) s[c] += p[c];
            ++n;
        }
    }
    if (n == 0) return {0, 0, 0};
    return {float(s[0] / n / 255), float(s[1] / n / 255), float(s[2] / n / 255)};
}

inline void expectColor(const Rgb& got, const Rgb& want, float tolerance, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        offscreen_ = sharedOffscreen();
        ASSERT_TRUE(offscreen_) << "no offscreen OpenGL (surfaceless EGL) context";
        render().setBackend(offscreen_->createBackend());
        render().readBackRenderTargets = true;
    }

    RenderWorld& render() { return world.service<RenderWorld>(); }

    MeshRenderer* shape(const std::string& name, PrimitiveKind kind, Vec3 position, Vec3 size,
                        Color color, bool isStatic = false) {
        GameObject* o = world.createObject(name);
        o->setPosition(position);
        auto* r = o->addComponent<MeshRenderer>();
        r->primitive = kind;
        r->size = size;
        r->material->baseColor = color;
        r->isStatic = isStatic;
        return r;
    }

    Camera* camera(Vec3 position, Vec3 lookAt) {
        GameObject* o = world.createObject("Main Camera");
        o->tag = "MainCamera";
        o->setPosition(position);
        o->lookAt(lookAt);
        return o->addComponent<Camera>();
    }

    Light* sun(Vec3 direction) {
        GameObject* o = world.createObject("Sun");
        o->setForward(direction);
        return o->addComponent<Light>();
    }

    // Runs one frame and draws it; the picture is written next to the test binary for a look.
    Image frame(int w, int h, const UiDrawList* ui = nullptr, const std::string& png = "") {
        world.runFrame(1.0 / 60);
        render().drawFrame(w, h, ui);
        Image img;
        EXPECT_TRUE(render().readScreen(img));
        if (!png.empty()) Screenshot::writePng(std::string(BD_BINARY_DIR) + "/" + png, img);
        return img;
    }

    OffscreenContext* offscreen_ = nullptr;
    World world;
};

}  // namespace bd::test

#pragma once
// The first city drawn by the offscreen renderer, for pictures written next to the test
// programs (NAME.png) and checks of what they show. A missing offscreen OpenGL context is a
// failure, not a skip.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/CityFixture.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screenshot.h"

namespace bd::test {

class CityPicturesFixture : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        ASSERT_TRUE(offscreen()) << "no offscreen OpenGL context: the pictures cannot be drawn";
        loadCity();
        render = &world.service<RenderWorld>();
        render->setBackend(offscreen()->createBackend());
        render->readBackRenderTargets = true;
    }

    // One frame at w x h with the HUD, written as `name` and returned.
    Image shoot(const std::string& name, int w, int h) {
        Screen::setSize(w, h);
        frame();
        render->drawFrame(w, h, &world.service<UiSystem>().buildDrawList());
        Image img;
        EXPECT_TRUE(render->readScreen(img));
        EXPECT_TRUE(Screenshot::writePng(std::string(BD_BINARY_DIR) + "/" + name, img));
        return img;
    }

    static OffscreenContext* offscreen() {
        static std::unique_ptr<OffscreenContext> ctx = std::make_unique<OffscreenContext>();
        return ctx->ok() ? ctx.get() : nullptr;
    }

    RenderWorld* render = nullptr;
};

}  // namespace bd::test

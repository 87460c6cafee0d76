// Pictures of the test track drawn by the offscreen renderer and written next to the test
// programs for a look (testtrack_ghost_*.png): the kit car standing on the start straight,
// driven there through its key bindings, with the ghost of its drive up the straight and
// back pulling away ahead of it, at 16:9, 20:9 and 4:3. A missing offscreen OpenGL context
// is a failure.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/carkit/GhostCar.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "support/GameTestProcess.h"

namespace bd::test {
namespace {

OffscreenContext* offscreen() {
    static std::unique_ptr<OffscreenContext> ctx = std::make_unique<OffscreenContext>();
    return ctx->ok() ? ctx.get() : nullptr;
}

class TestTrackPictures : public ::testing::Test {
protected:
    TestTrackPictures() {
        prepareGameTestProcess("vehicle");
        input = openSceneServices(world);
    }
    ~TestTrackPictures() override {
        world.clear();
        Screen::setSize(1280, 720);
    }
    void SetUp() override {
        ASSERT_TRUE(offscreen()) << "no offscreen OpenGL context: the pictures cannot be drawn";
        render = &world.service<RenderWorld>();
        render->setBackend(offscreen()->createBackend());
        render->readBackRenderTargets = true;
        ASSERT_TRUE(world.service<SceneManager>().loadNow("TestTrack"));
        seconds(1);
    }
    void seconds(double s) {
        for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i)
            world.runFrame(1.0 / 60.0);
    }
    void press(const std::string& key) {
        input->key(key, true);
        seconds(1.0 / 60);
        input->key(key, false);
        seconds(1.0 / 60);
    }
    Image shoot(const std::string& name, int w, int h) {
        Screen::setSize(w, h);
        world.runFrame(1.0 / 60.0);
        render->drawFrame(w, h, &world.service<UiSystem>().buildDrawList());
        Image img;
        EXPECT_TRUE(render->readScreen(img));
        EXPECT_TRUE(Screenshot::writePng(std::string(BD_BINARY_DIR) + "/" + name, img));
        return img;
    }
    // Mean colour of the pixels around where `point` is drawn; r < 0 when off the picture.
    static Color colourAt(const Image& img, const Vec3& point) {
        const Vec3 s = Camera::main()->worldToScreenPoint(point, img.width, img.height);
        if (s.z <= 0 || s.x < 2 || s.y < 2 || s.x >= img.width - 2 || s.y >= img.height - 2)
            return {-1, -1, -1, 1};
        double sum[3] = {0, 0, 0};
        for (int y = int(s.y) - 2; y <= int(s.y) + 2; ++y)
            for (int x = int(s.x) - 2; x <= int(s.x) + 2; ++x)
                for (int c = 0; c < 3; ++c) sum[c] += img.pixel(x, y)[c] / 255.0 / 25;
        return {float(sum[0]), float(sum[1]), float(sum[2]), 1};
    }

    World world;
    QueuedInput* input = nullptr;
    RenderWorld* render = nullptr;
};

TEST_F(TestTrackPictures, TheGhostOfTheLastDrivePullsAwayAheadOfTheCar) {
    press("G");  // the stretch starts here, standing at the grid
    press("W");
    press("W");
    seconds(2.5);
    press("X");
    press("Space");
    seconds(1.5);
    press("Space");  // brake off, reverse, pull back: back down the straight
    press("R");
    press("S");
    press("S");
    seconds(3);
    press("X");
    press("Space");
    seconds(1.5);
    press("G");  // a ghost of everything since the first G
    auto ghosts = world.findObjectsOfType<GhostCar>();
    ASSERT_EQ(ghosts.size(), 1u);
    seconds(2.2);
    ASSERT_TRUE(ghosts[0]->isPlaying());
    const Vec3 body = ghosts[0]->gameObject().position() + Vec3(0, 0.75f, 0);
    for (auto [name, w, h] : {std::tuple{"testtrack_ghost_16x9.png", 1280, 720},
                              std::tuple{"testtrack_ghost_20x9.png", 2400, 1080},
                              std::tuple{"testtrack_ghost_4x3.png", 2048, 1536}}) {
        SCOPED_TRACE(name);
        const Image img = shoot(name, w, h);
        const Color c = colourAt(img, body);
        ASSERT_GE(c.r, 0) << "the ghost is in the picture";
        EXPECT_GT(c.b, c.r + 0.15f) << "see-through blue over the grey road";
    }
}

}  // namespace
}  // namespace bd::test

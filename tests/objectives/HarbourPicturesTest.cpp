// The harbour as a player sees it from the chase view, drawn by the offscreen renderer at three
// screen shapes: the ferry terminal with its ferry, the cranes over the ship, the bridge, and
// three parking layouts of rising difficulty. Each picture is written next to the test programs
// (harbour_*.png) and checked where it shows one of the harbour's landmarks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "hud/CityFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screenshot.h"

namespace bd::test {
namespace {

class HarbourPictures : public CityFixture {
protected:
    // Level `levelNumber` in the harbour, the bus put at `at` heading `yaw` degrees (0 north,
    // 90 east), run on until the chase camera has caught up.
    void start(int levelNumber, const Vec3& at, float yaw) {
        ASSERT_TRUE(offscreen()) << "no offscreen OpenGL context: the pictures cannot be drawn";
        loadCity(0, 1, true, levelNumber);
        ASSERT_EQ(world.service<SceneManager>().name(), "City2");
        render = &world.service<RenderWorld>();
        render->setBackend(offscreen()->createBackend());
        render->readBackRenderTargets = true;
        bus->gameObject().setPositionAndRotation(at, angleAxis(yaw, Vec3(0, 1, 0)));
        run(3);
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

    // The three shapes; the 16:9 picture is returned.
    Image shootAll(const std::string& name) {
        const Image wide = shoot(name + "_16x9.png", 1280, 720);
        shoot(name + "_20x9.png", 2400, 1080);
        shoot(name + "_4x3.png", 2048, 1536);
        Screen::setSize(1280, 720);
        return wide;
    }

    // Mean colour (0..1 per channel) of the pixels round where `point` is drawn; r < 0 when
    // it is off the picture.
    static Color colourAt(const Image& img, const Vec3& point) {
        const Vec3 s = Camera::main()->worldToScreenPoint(point, img.width, img.height);
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= img.width || s.y >= img.height)
            return {-1, -1, -1, 1};
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = int(s.y) - 2; y <= int(s.y) + 2; ++y)
            for (int x = int(s.x) - 2; x <= int(s.x) + 2; ++x) {
                if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
                const std::uint8_t* p = img.pixel(x, y);
                for (int c = 0; c < 3; ++c) sum[c] += p[c] / 255.0;
                ++n;
            }
        if (!n) return {-1, -1, -1, 1};
        return {float(sum[0] / n), float(sum[1] / n), float(sum[2] / n), 1};
    }

    static OffscreenContext* offscreen() {
        static std::unique_ptr<OffscreenContext> ctx = std::make_unique<OffscreenContext>();
        return ctx->ok() ? ctx.get() : nullptr;
    }

    RenderWorld* render = nullptr;
};

TEST_F(HarbourPictures, TheFerryTerminalWithTheFerryAtItsBerth) {
    start(16, {-5, 0.3, 2.5}, -90);  // west along the quay road toward the terminal
    const Image img = shootAll("harbour_terminal");
    const Color funnel = colourAt(img, {-72, 11.5, 40});
    ASSERT_GE(funnel.r, 0) << "the ferry's funnel is in the picture";
    EXPECT_GT(funnel.r, funnel.g + 0.15f) << "red, over the terminal's roof";
}

TEST_F(HarbourPictures, TheCranesOverTheShip) {
    start(16, {96, 0.3, 142.5}, -90);  // west along the crane road, the cranes on the left
    const Image img = shootAll("harbour_cranes");
    // The middle crane's four legs, sampled up their height: the reddest sample shows crane red.
    float reddest = -1;
    for (float x : {48.0f, 62.0f})
        for (float z : {121.5f, 133.5f})
            for (float y = 4; y <= 24; y += 4) {
                const Color c = colourAt(img, {x, y, z});
                if (c.r >= 0) reddest = std::max(reddest, c.r - c.g);
            }
    EXPECT_GT(reddest, 0.15f) << "the middle crane's red legs are in the picture";
}

TEST_F(HarbourPictures, TheBridgeOverTheWater) {
    start(19, {2.5, 0.3, 28}, 0);  // north onto the bridge
    const Image img = shootAll("harbour_bridge");
    const Color water = colourAt(img, {22, -1.2, 60});
    ASSERT_GE(water.r, 0) << "the water beside the bridge is in the picture";
    EXPECT_GT(water.b, water.r + 0.1f) << "blue-green water";
    const Color tower = colourAt(img, {-7.3, 10, 46});
    ASSERT_GE(tower.r, 0) << "the first tower is in the picture";
    EXPECT_GT(tower.r, water.r + 0.25f) << "the white tower against the water";
}

// Three layouts of rising difficulty, each seen from the yard's aisle some 30 m before its bay,
// the bus turned a little away from it so the bay shows beside the bus:
// level 16's bay behind wide cones, level 23's between parked cars, level 30's between parked
// cars behind narrow cones, closed by a barrier, with barrier channels in the aisle.
struct LayoutCase {
    int level;
    Vec3 at;
    float yaw;
};

class HarbourLayoutPictures : public HarbourPictures,
                              public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(HarbourLayoutPictures, TheBayAndItsObstacles) {
    const LayoutCase& c = GetParam();
    start(c.level, c.at, c.yaw);
    const Image img = shootAll("harbour_layout_L" + std::to_string(c.level));
    ASSERT_TRUE(level->parkingLot);
    float orangest = -1;  // how much redder than blue the most orange of the bay's cones shows
    for (const char* name : {"ConeL1", "ConeR1", "ConeL2", "ConeR2"}) {
        GameObject* cone = level->parkingLot->find(name);
        ASSERT_NE(cone, nullptr) << name;
        const Color c = colourAt(img, cone->position() + Vec3(0, 0.35f, 0));
        if (c.r >= 0) orangest = std::max(orangest, c.r - c.b);
    }
    EXPECT_GT(orangest, 0.15f) << "the bay's orange cones are in the picture";
}

INSTANTIATE_TEST_SUITE_P(RisingDifficulty, HarbourLayoutPictures,
                         ::testing::Values(LayoutCase{16, {40, 0.3, 158}, 50},
                                           LayoutCase{23, {60, 0.3, 182}, -94},
                                           LayoutCase{30, {40, 0.3, 188}, 50}),
                         [](const auto& info) { return "L" + std::to_string(info.param.level); });

}  // namespace
}  // namespace bd::test

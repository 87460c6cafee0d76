// The GPS arrow and the dashboard's start-up in the first city, with the real scene, the real
// bus template and its panel: which way the arrow's drawn tip points on screen, and the engine
// start sound when the level begins.
#include <cmath>
#include <memory>
#include <string>

#include "CityFixture.h"
#include "hud/SndPlayer.h"
#include "platform/audio/Mixer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiImage.h"

namespace bd::test {
namespace {

class CityGuidanceTest : public CityFixture {
protected:
    // Moves the level's parking lot to `offset` metres from the bus in the bus's own frame
    // (x right, z ahead), level with it, and lets the guidance turn the arrow.
    void putLotAt(float right, float ahead) {
        GameObject& b = bus->gameObject();
        Vec3 fwd = b.forward();
        fwd.y = 0;
        fwd = normalize(fwd);
        const Vec3 side = cross(vec3::up, fwd);  // the bus's right
        Vec3 p = b.position() + fwd * ahead + side * right;
        ASSERT_TRUE(level->parkingLot);
        level->parkingLot->setPosition(p);
        frame();
        frame();
    }

    // Where the arrow's drawn tip points on the screen, as a heading in degrees: 0 up,
    // 90 left, -90 right. The arrow's quad is found by its image, and the sprite's opaque
    // pixels are carried through the quad to the screen; the arrow head holds more of them
    // than the shaft, so their centre lies from the quad's centre towards the tip.
    float drawnTipHeading() {
        GameObject* arrow = world.find("Canvas")->find("Gps/Arrow");
        EXPECT_NE(arrow, nullptr);
        if (!arrow) return NAN;
        EXPECT_TRUE(arrow->activeInHierarchy()) << "the GPS arrow is hidden";
        const Sprite& sprite = arrow->getComponent<UiImage>()->sprite;
        const UiRect box = arrow->getComponent<RectTransform>()->windowRect();
        const UiDrawList& list = world.service<UiSystem>().buildDrawList();
        for (const UiQuad& q : list.quads) {
            if (q.texture != sprite.texture || std::fabs(q.uv[0].x - sprite.uvMin.x) > 1e-5f ||
                std::fabs(q.uv[0].y - sprite.uvMin.y) > 1e-5f)
                continue;
            // The map's car marker uses the same sprite: only the quad on the arrow counts.
            if (!box.contains((q.pos[0] + q.pos[1] + q.pos[2] + q.pos[3]) * 0.25f)) continue;
            const Image& img = sprite.texture->image();
            const int x0 = int(sprite.uvMin.x * img.width), x1 = int(sprite.uvMax.x * img.width);
            const int y0 = int(sprite.uvMin.y * img.height), y1 = int(sprite.uvMax.y * img.height);
            Vec2 sum{0, 0};
            double n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    if (img.pixel(x, y)[3] < 128) continue;
                    const float s = (x + 0.5f - x0) / float(x1 - x0);
                    const float t = (y + 0.5f - y0) / float(y1 - y0);
                    sum += q.pos[0] + (q.pos[1] - q.pos[0]) * s + (q.pos[3] - q.pos[0]) * t;
                    n += 1;
                }
            EXPECT_GT(n, 0);
            const Vec2 centre = (q.pos[0] + q.pos[1] + q.pos[2] + q.pos[3]) * 0.25f;
            const Vec2 d = sum / float(n) - centre;
            return std::atan2(-d.x, -d.y) * 57.29578f;  // screen y grows downwards
        }
        ADD_FAILURE() << "the GPS arrow is not drawn";
        return NAN;
    }
};

TEST_F(CityGuidanceTest, TheArrowsTipPointsTowardsTheLotOnScreen) {
    loadCity();
    struct Case {
        const char* where;
        float right, ahead;
        float tipHeading;
    };
    for (Case c : {Case{"ahead", 0, 80, 0}, Case{"left", -80, 0, 90}, Case{"right", 80, 0, -90},
                   Case{"ahead on the left", -60, 60, 45}}) {
        putLotAt(c.right, c.ahead);
        EXPECT_NEAR(drawnTipHeading(), c.tipHeading, 8) << "the lot " << c.where;
    }
}

TEST_F(CityGuidanceTest, TheEngineStartSoundPlaysWhenTheLevelBegins) {
    loadCity();
    ASSERT_NE(SndPlayer::current, nullptr);
    EXPECT_EQ(&SndPlayer::current->gameObject(), &gui->gameObject())
        << "the panel's own sound player is the master";
    int starts = 0;
    for (const StartedClip& c : world.service<AudioSystem>().mixer().startedClips())
        starts += c.clip == "engine" && c.oneShot;  // not the engine hum
    EXPECT_GE(starts, 1) << "slot 3, the engine start, played";
}

// Pictures for a look, written next to the test programs: the GPS arrow with the lot ahead
// and to the left, and the mph dashboard after a short drive, at 16:9, 20:9 and 4:3.
TEST_F(CityGuidanceTest, PicturesOfTheArrowAndTheMphDashboard) {
    static std::unique_ptr<OffscreenContext> ctx = std::make_unique<OffscreenContext>();
    ASSERT_TRUE(ctx->ok()) << "no offscreen OpenGL context";
    loadCity(0, 2);
    RenderWorld& render = world.service<RenderWorld>();
    render.setBackend(ctx->createBackend());
    render.readBackRenderTargets = true;
    auto shoot = [&](const std::string& name, int w, int h) {
        Screen::setSize(w, h);
        frame();
        render.drawFrame(w, h, &world.service<UiSystem>().buildDrawList());
        frame();  // the map and the mirror show what their cameras drew
        render.drawFrame(w, h, &world.service<UiSystem>().buildDrawList());
        Image img;
        ASSERT_TRUE(render.readScreen(img));
        EXPECT_EQ(img.width, w);
        ASSERT_TRUE(Screenshot::writePng(std::string(BD_BINARY_DIR) + "/" + name, img));
    };
    key("W", true);
    run(6);
    key("W", false);
    putLotAt(0, 80);
    shoot("hud_gps_ahead_mph_16x9.png", 1280, 720);
    shoot("hud_gps_ahead_mph_20x9.png", 2400, 1080);
    shoot("hud_gps_ahead_mph_4x3.png", 2048, 1536);
    putLotAt(-80, 0);
    shoot("hud_gps_left_16x9.png", 1280, 720);
    shoot("hud_gps_left_4x3.png", 2048, 1536);
    Screen::setSize(1280, 720);
}

}  // namespace
}  // namespace bd::test

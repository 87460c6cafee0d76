// A picture of the first city's traffic, drawn on the offscreen renderer and written next to
// the test programs for a look: the middle junction with cars waiting at its red light, seen
// from beside the queue, at 16:9, 20:9 and 4:3.
#include <memory>

#include "CityFixture.h"
#include "cameras/DriftCamera.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Screenshot.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficLightPost.h"
#include "platform/traffic/TrafficSystem.h"

namespace bd::test {
namespace {

class TrafficPictures : public CityFixture {};

TEST_F(TrafficPictures, CarsWaitingAtTheRedLightOfTheMiddleJunction) {
    static std::unique_ptr<OffscreenContext> ctx = std::make_unique<OffscreenContext>();
    ASSERT_TRUE(ctx->ok()) << "no offscreen OpenGL context";
    SaveStore::instance().setInt("TrafficDensity", 25);
    loadCity();
    SaveStore::instance().setInt("TrafficDensity", 10);
    TrafficSystem* traffic = TrafficSystem::find(world);
    ASSERT_NE(traffic, nullptr);
    const LaneGraph& g = traffic->graph();
    int middle = -1;
    for (std::size_t j = 0; j < g.junctions.size(); ++j)
        if (length(g.junctions[j].center) < 1) middle = int(j);
    ASSERT_GE(middle, 0);

    // The approach with the most cars standing at red, after the lights have gone round.
    auto waitingAt = [&](int lane) {
        int n = 0;
        for (const TrafficSystem::Car& c : traffic->cars())
            n += c.active && c.segment == lane && c.speed < 0.1f;
        return n;
    };
    int lane = -1;
    for (int k = 0; k < 60 * 90 && lane < 0; ++k) {
        frame();
        for (int a : g.junctions[middle].approaches)
            if (traffic->laneLight(a) == LightColour::Red && waitingAt(a) >= 2) lane = a;
    }
    ASSERT_GE(lane, 0) << "no queue formed at a red light";

    // The camera beside the queue, looking into the junction over the waiting cars.
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    if (auto* chase = cam->gameObject().getComponent<DriftCamera>()) chase->setEnabled(false);
    const auto& seg = g.segments[lane];
    const Vec3 dir = normalized(seg.points.back() - seg.points.front());
    const Vec3 right{dir.z, 0, -dir.x};
    const Vec3 eye = seg.points.back() - dir * 30.0f - right * 4.0f + Vec3{0, 6, 0};
    cam->gameObject().setPosition(eye);
    cam->gameObject().lookAt(seg.points.back() + dir * 4.0f + Vec3{0, 1, 0});

    // Its light post shows red.
    bool redPost = false;
    for (TrafficLightPost* post : world.findObjectsOfType<TrafficLightPost>())
        redPost |= post->shown() == int(LightColour::Red) &&
                   distance(post->gameObject().position(), seg.points.back()) < 6;
    EXPECT_TRUE(redPost);
    EXPECT_GE(waitingAt(lane), 2);
    int braking = 0;
    for (const TrafficSystem::Car& c : traffic->cars())
        braking += c.active && c.segment == lane && c.car && c.car->isBraking();
    EXPECT_GE(braking, 2) << "the waiting cars show their brake lamps";

    RenderWorld& render = world.service<RenderWorld>();
    render.setBackend(ctx->createBackend());
    render.readBackRenderTargets = true;
    for (auto [name, w, h] : {std::tuple{"traffic_red_light_16x9.png", 1280, 720},
                              std::tuple{"traffic_red_light_20x9.png", 2400, 1080},
                              std::tuple{"traffic_red_light_4x3.png", 2048, 1536}}) {
        Screen::setSize(w, h);
        cam->gameObject().setPosition(eye);
        render.drawFrame(w, h, &world.service<UiSystem>().buildDrawList());
        Image img;
        ASSERT_TRUE(render.readScreen(img));
        EXPECT_EQ(img.width, w);
        ASSERT_TRUE(Screenshot::writePng(std::string(BD_BINARY_DIR) + "/" + name, img));
    }
}

}  // namespace
}  // namespace bd::test

// Pictures of the first city's automatic barriers and its airplane, drawn by the offscreen
// renderer and written next to the test programs for a look (gate_*.png, airplane_*.png):
// the car park's west gate with its booms half up as the bus comes up the street, and the
// airliner crossing the sky ahead of the bus, and the bus depot's gate with its booms half
// up (depot_gate_*.png), at 16:9, 20:9 and 4:3. A missing offscreen
// OpenGL context is a failure.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "hud/CityPicturesFixture.h"
#include "objectives/AIAirplane.h"
#include "objectives/AutoBarrier.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/TemplateLibrary.h"

namespace bd::test {
namespace {

class SkyAndGatePictures : public CityPicturesFixture {
protected:
    void SetUp() override {
        CityPicturesFixture::SetUp();
        if (HasFatalFailure()) return;
        // The bus on the street west of the car park, facing north-east towards its west gate.
        bus->gameObject().setPosition({-3.5f, 0.2f, 30});
        bus->gameObject().setRotation(euler({0, 18, 0}));
        run(2);
    }

    bool inView(const Vec3& point, const Image& img) const {
        const Vec3 s = Camera::main()->worldToScreenPoint(point, img.width, img.height);
        return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x < img.width && s.y < img.height;
    }
};

TEST_F(SkyAndGatePictures, TheWestGatesBoomsHalfUp) {
    AutoBarrier* boom = nullptr;
    for (AutoBarrier* b : world.findObjectsOfType<AutoBarrier>())
        if (b->gameObject().parent()->parent()->name == "WestGateSouth") boom = b;
    ASSERT_NE(boom, nullptr);
    // Until the boom is on its way up, a third of the way.
    for (int i = 0; i < 60 * 20 && !(boom->dir == 1 && boom->angle() < 330); ++i) frame();
    ASSERT_EQ(boom->dir, 1);
    ASSERT_FALSE(boom->stopped);
    EXPECT_GT(boom->angle(), 300.0f);
    const Vec3 tip = boom->gameObject().transformPoint({-6.6f, 0, 0});
    const Image img = shoot("gate_booms_16x9.png", 1280, 720);
    EXPECT_TRUE(inView(tip, img)) << "the boom's tip is in the picture";
    shoot("gate_booms_20x9.png", 2400, 1080);
    shoot("gate_booms_4x3.png", 2048, 1536);
    Screen::setSize(1280, 720);
}

// The depot's gate on the west street, seen from the southbound lane as the bus comes down to
// it from the junction: the booms on their way up over the gate, the fenced yard and its shed.
TEST_F(SkyAndGatePictures, TheDepotGatesBoomsHalfUp) {
    AutoBarrier* boom = nullptr;
    for (AutoBarrier* b : world.findObjectsOfType<AutoBarrier>())
        if (b->gameObject().parent()->parent()->name == "DepotGateSouth") boom = b;
    ASSERT_NE(boom, nullptr);
    bus->gameObject().setPosition({-97.5f, 0.2f, -46});
    bus->gameObject().setRotation(euler({0, -12, 0}));
    run(2);
    for (int i = 0; i < 60 * 20 && !(boom->dir == 1 && boom->angle() < 330); ++i) frame();
    ASSERT_EQ(boom->dir, 1);
    ASSERT_FALSE(boom->stopped);
    EXPECT_GT(boom->angle(), 300.0f);
    const Vec3 tip = boom->gameObject().transformPoint({-6.6f, 0, 0});
    const Image img = shoot("depot_gate_16x9.png", 1280, 720);
    EXPECT_TRUE(inView(tip, img)) << "the boom's tip is in the picture";
    shoot("depot_gate_20x9.png", 2400, 1080);
    shoot("depot_gate_4x3.png", 2048, 1536);
    Screen::setSize(1280, 720);
}

TEST_F(SkyAndGatePictures, TheAirplaneOverTheTown) {
    Template t;
    SceneProblems problems;
    ASSERT_TRUE(TemplateLibrary::instance().find("objectives/Airplane", t, problems));
    GameObject* plane = world.instantiate(t, {0, 95, 300}, euler({0, 90, 0}));
    ASSERT_NE(plane, nullptr);
    ASSERT_NE(plane->getComponent<AIAirplane>(), nullptr);
    run(1);
    // Crossing from west to east 250 m ahead of the chase camera, placed where the picture
    // shows sky between the mirror and the map: 73 % across, 17 % down. That is some 30 m up,
    // lower than its flight, which the haze hides at the distance the chase view would need.
    auto shootPlane = [&](const std::string& name, int w, int h) {
        const GameObject& cam = Camera::main()->gameObject();
        const float t30 = std::tan(Camera::main()->fieldOfView * 0.5f * kDeg2Rad);
        const Vec3 dir = normalized(cam.forward() + cam.right() * (0.46f * t30 * w / h) +
                                    cam.up() * (0.66f * t30));
        plane->setPosition(cam.position() + dir * 250.0f);
        const Image img = shoot(name, w, h);
        EXPECT_TRUE(inView(plane->position(), img)) << name << ": the airplane is in the picture";
    };
    shootPlane("airplane_16x9.png", 1280, 720);
    shootPlane("airplane_20x9.png", 2400, 1080);
    shootPlane("airplane_4x3.png", 2048, 1536);
    Screen::setSize(1280, 720);
}

}  // namespace
}  // namespace bd::test

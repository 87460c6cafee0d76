// Pictures of the police in the first city, drawn by the offscreen renderer and written next
// to the test programs for a look (police_*.png): a police car with its beacons flashing by
// the road ahead of the bus, and the police scene after the bus ran into it, at 16:9, 20:9 and
// 4:3. A missing offscreen OpenGL context is a failure.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/CityPicturesFixture.h"
#include "objectives/AICarManager.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/traffic/TrafficCar.h"

namespace bd::test {
namespace {

class PolicePictures : public CityPicturesFixture {
protected:
    // A police car `ahead` metres in front of the bus and `aside` to its right, on the
    // ground, turned by `yaw` from the bus's heading.
    GameObject* policeCar(float ahead, float aside, float yaw) {
        Template t;
        SceneProblems problems;
        EXPECT_TRUE(TemplateLibrary::instance().find("traffic/PoliceCar", t, problems));
        if (!t) return nullptr;
        const GameObject& b = bus->gameObject();
        Vec3 at = b.position() + b.forward() * ahead + b.right() * aside;
        RaycastHit ground;
        if (Physics::raycast(at + Vec3(0, 5, 0), Vec3(0, -1, 0), ground, 20)) at.y = ground.point.y;
        return world.instantiate(t, at, b.rotation() * euler({0, yaw, 0}));
    }

    // Mean brightness (0..1) of the pixels around where `point` is drawn.
    float brightnessAt(const Image& img, const Vec3& point) {
        const Vec3 s = Camera::main()->worldToScreenPoint(point, img.width, img.height);
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= img.width || s.y >= img.height) return -1;
        double sum = 0;
        int n = 0;
        for (int y = int(s.y) - 2; y <= int(s.y) + 2; ++y)
            for (int x = int(s.x) - 2; x <= int(s.x) + 2; ++x) {
                if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
                const std::uint8_t* p = img.pixel(x, y);
                sum += (p[0] + p[1] + p[2]) / (3.0 * 255);
                ++n;
            }
        return n ? float(sum / n) : -1;
    }
};

// The siren's mark set as the siren sets it; the traffic's flashing then lights and darkens
// the light bar, which the picture shows.
TEST_F(PolicePictures, ThePoliceCarsBeaconsFlash) {
    GameObject* car = policeCar(11, -4.0f, 180);
    ASSERT_NE(car, nullptr);
    auto* marks = car->getComponent<AICarManager>();
    frame();
    marks->emissionAnimationActive = true;
    Material* beacon = car->getComponent<TrafficCar>()->lamp("Beacons");
    ASSERT_NE(beacon, nullptr);
    const Vec3 bar =
        car->find("Beacons")->position() + car->rotation() * Vec3(-0.36f, 1.62f, -0.1f);
    for (int i = 0; i < 60 && !beacon->isEmissionEnabled(); ++i) frame();
    ASSERT_TRUE(beacon->isEmissionEnabled());
    const Image lit = shoot("police_beacons_on_16x9.png", 1280, 720);
    for (int i = 0; i < 60 && beacon->isEmissionEnabled(); ++i) frame();
    ASSERT_FALSE(beacon->isEmissionEnabled());
    const Image dark = shoot("police_beacons_off_16x9.png", 1280, 720);
    const float on = brightnessAt(lit, bar), off = brightnessAt(dark, bar);
    ASSERT_GE(off, 0) << "the light bar is in the picture";
    EXPECT_GT(on, off + 0.1f) << "the lit beacon shows brighter";
    for (int i = 0; i < 60 && !beacon->isEmissionEnabled(); ++i) frame();
    shoot("police_beacons_on_20x9.png", 2400, 1080);
    for (int i = 0; i < 60 && !beacon->isEmissionEnabled(); ++i) frame();
    shoot("police_beacons_on_4x3.png", 2048, 1536);
    Screen::setSize(1280, 720);
}

// The bus drives into a police car across its way: the officer stands by the car, the view
// is the one from beside it, and the failed window with the ticket follows.
TEST_F(PolicePictures, ThePoliceScene) {
    GameObject* car = policeCar(16, 0, 90);
    ASSERT_NE(car, nullptr);
    key("W", true);
    for (int i = 0; i < 60 * 8 && level->gameState == GameState::Running; ++i) frame();
    key("W", false);
    ASSERT_EQ(level->gameState, GameState::StartPoliceCrashAnimation);
    run(3.5);
    ASSERT_EQ(level->gameState, GameState::PoliceCrashAnimation);
    GameObject* officer = world.find("PoliceOfficer");
    ASSERT_NE(officer, nullptr);
    // The police car flashes its lights while the police deal with the bus.
    Material* beacon = car->getComponent<TrafficCar>()->lamp("Beacons");
    ASSERT_NE(beacon, nullptr);
    int lit = 0, dark = 0;
    for (int i = 0; i < 30; ++i) {
        frame();
        (beacon->isEmissionEnabled() ? lit : dark) += 1;
    }
    EXPECT_GT(lit, 5);
    EXPECT_GT(dark, 5);
    for (int i = 0; i < 60 && !beacon->isEmissionEnabled(); ++i) frame();
    const Image img = shoot("police_scene_16x9.png", 1280, 720);
    EXPECT_GE(brightnessAt(img, officer->position() + Vec3(0, 1.2f, 0)), 0)
        << "the officer is in view";
    shoot("police_scene_20x9.png", 2400, 1080);
    shoot("police_scene_4x3.png", 2048, 1536);
    run(5);
    ASSERT_EQ(level->gameState, GameState::LevelFailed);
    shoot("police_ticket_16x9.png", 1280, 720);
    shoot("police_ticket_20x9.png", 2400, 1080);
    shoot("police_ticket_4x3.png", 2048, 1536);
    Screen::setSize(1280, 720);
}

}  // namespace
}  // namespace bd::test

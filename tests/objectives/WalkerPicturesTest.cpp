// A picture of a busy pavement in the first city, drawn by the offscreen renderer and written
// next to the test programs for a look (walkers_pavement_*.png): the bus comes up the street
// towards the middle junction with people walking the corner of the block beside it and
// crossing at the junction, at 16:9, 20:9 and 4:3. A missing offscreen OpenGL context is a
// failure.
#include <gtest/gtest.h>

#include <string>

#include "hud/CityPicturesFixture.h"
#include "platform/render/Camera.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/walkers/WalkerSystem.h"

namespace bd::test {
namespace {

class WalkerPictures : public CityPicturesFixture {};

TEST_F(WalkerPictures, ABusyPavement) {
    // The bus in its lane some way before the middle junction, facing north.
    bus->gameObject().setPosition({2.5f, 0.2f, -46});
    bus->gameObject().setRotation(euler({0, 0, 0}));
    // People along the block's corner to the right of the street, some each way.
    const char* looks[] = {"people/Walker", "people/WalkerRed", "people/WalkerYellow",
                           "people/WalkerGreen"};
    int n = 0;
    for (float z = -13; z >= -37; z -= 3, ++n) {
        Template t;
        SceneProblems problems;
        ASSERT_TRUE(TemplateLibrary::instance().find(looks[n % 4], t, problems));
        GameObject* o = world.instantiate(t, {9, 0.15f, z}, identityQuat());
        o->lookAt(o->position() + Vec3{0, 0, n % 2 ? 1.0f : -1.0f});
    }
    for (float x = 13; x <= 31; x += 3, ++n) {
        Template t;
        SceneProblems problems;
        ASSERT_TRUE(TemplateLibrary::instance().find(looks[n % 4], t, problems));
        GameObject* o = world.instantiate(t, {x, 0.15f, -9}, identityQuat());
        o->lookAt(o->position() + Vec3{n % 2 ? 1.0f : -1.0f, 0, 0});
    }
    run(3);
    WalkerSystem* walkers = WalkerSystem::find(world);
    ASSERT_NE(walkers, nullptr);
    auto shootBusy = [&](const std::string& name, int w, int h) {
        const Image img = shoot(name, w, h);
        int shown = 0;
        for (Walker* walker : walkers->walkers()) {
            if (!walker->gameObject().activeInHierarchy()) continue;
            const Vec3 s = Camera::main()->worldToScreenPoint(
                walker->gameObject().position() + Vec3{0, 1, 0}, img.width, img.height);
            shown += s.z > 0 && s.x >= 0 && s.y >= 0 && s.x < img.width && s.y < img.height;
        }
        EXPECT_GE(shown, 10) << name << ": the pavement is busy";
    };
    shootBusy("walkers_pavement_16x9.png", 1280, 720);
    shootBusy("walkers_pavement_20x9.png", 2400, 1080);
    shootBusy("walkers_pavement_4x3.png", 2048, 1536);
    Screen::setSize(1280, 720);
}

}  // namespace
}  // namespace bd::test

// Pictures of the people about the first city's bus stops and of a person run down, drawn by
// the offscreen renderer and written next to the test programs for a look (stop_people_*.png,
// pedestrian_down_*.png, pedestrian_hit_*.png), at 16:9, 20:9 and 4:3: the bus coming up to a stop
// where people wait, one waving and one at a phone, seen from across the street; the person lying
// in front of the bus that ran into them, and the level-failed window that follows. A missing
// offscreen OpenGL context is a failure.
#include <gtest/gtest.h>

#include <string>

#include "cameras/DriftCamera.h"
#include "hud/CityPicturesFixture.h"
#include "objectives/AIPeople.h"
#include "objectives/Animator.h"
#include "objectives/BusStop.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/TemplateLibrary.h"

namespace bd::test {
namespace {

class PedestrianPictures : public CityPicturesFixture {
protected:
    void standBus(Vec3 at) {
        bus->gameObject().setPosition(at);
        bus->gameObject().setRotation(euler({0, 90, 0}));
        if (auto* rb = bus->getComponent<Rigidbody>()) rb->setVelocity({0, 0, 0});
    }
    bool inView(const Vec3& point, const Image& img) const {
        const Vec3 s = Camera::main()->worldToScreenPoint(point, img.width, img.height);
        return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x < img.width && s.y < img.height;
    }
};

TEST_F(PedestrianPictures, PeopleWaitingAtAStopAsTheBusComesUp) {
    GameObject* waiting = nullptr;
    for (BusStop* s : world.findObjectsOfType<BusStop>())
        if (s->gameObject().name == "MarketStop") waiting = s->gameObject().find("Waiting");
    ASSERT_NE(waiting, nullptr);
    ASSERT_GE(waiting->children().size(), 3u);
    // The bus in the lane some 12 m before the stop, standing; one person waves, one reads
    // a phone, one just waits. The view from across the street, as someone standing there
    // would see the stop.
    standBus({38, 0.2f, -2.5f});
    run(2);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    if (auto* chase = cam->gameObject().getComponent<DriftCamera>()) chase->setEnabled(false);
    cam->gameObject().setPosition({47, 2.2f, 6});
    cam->gameObject().lookAt(Vec3{46, 1.3f, -6});
    GameObject* waver = waiting->children()[0];
    GameObject* texter = waiting->children()[1];
    GameObject* idle = waiting->children()[2];
    for (GameObject* p : {waver, texter, idle})
        p->getComponent<AIPeople>()->forceCurrentAnim = true;
    waver->getComponent<Animator>()->SetBool("isWaving", true);
    texter->getComponent<Animator>()->SetBool("isTexting", true);
    idle->getComponent<Animator>()->SetBool("isTexting", false);
    run(0.3);
    const Image img = shoot("stop_people_16x9.png", 1280, 720);
    for (GameObject* p : {waver, texter, idle})
        EXPECT_TRUE(inView(p->position() + Vec3(0, 1, 0), img)) << p->name;
    shoot("stop_people_20x9.png", 2400, 1080);
    shoot("stop_people_4x3.png", 2048, 1536);
    Screen::setSize(1280, 720);
}

TEST_F(PedestrianPictures, TheFailedWindowOverThePersonRunDown) {
    Template t;
    SceneProblems problems;
    ASSERT_TRUE(TemplateLibrary::instance().find("people/Pedestrian", t, problems));
    const GameObject& b = bus->gameObject();
    Vec3 at = b.position() + b.forward() * 18.0f + b.right() * 0.5f;
    RaycastHit ground;
    if (Physics::raycast(at + Vec3(0, 5, 0), Vec3(0, -1, 0), ground, 20)) at.y = ground.point.y;
    GameObject* person = world.instantiate(t, at, b.rotation());
    ASSERT_NE(person, nullptr);
    key("W", true);
    for (int i = 0; i < 60 * 10 && level->gameState == GameState::Running; ++i) frame();
    key("W", false);
    ASSERT_EQ(level->failReason, 5) << "the bus ran into the person";
    // A second on, the person lies on the street before the bus: seen from beside the road,
    // as the chase view behind the bus cannot see past it.
    run(1);
    EXPECT_LT(person->find("Body")->up().y, 0.05f);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    if (auto* chase = cam->gameObject().getComponent<DriftCamera>()) chase->setEnabled(false);
    const Vec3 lying = person->position();
    cam->gameObject().setPosition(lying + b.right() * 9.0f - b.forward() * 3.0f + Vec3(0, 2.5f, 0));
    cam->gameObject().lookAt(lying - b.forward() * 3.0f + Vec3(0, 0.8f, 0));
    const Image img = shoot("pedestrian_down_16x9.png", 1280, 720);
    EXPECT_TRUE(inView(lying, img));
    shoot("pedestrian_down_20x9.png", 2400, 1080);
    shoot("pedestrian_down_4x3.png", 2048, 1536);
    Screen::setSize(1280, 720);
    run(2);
    ASSERT_EQ(level->gameState, GameState::LevelFailed);
    GameObject* sub = level->getCanvas()->find("LevelEndWindow/Bg/SubText");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->getComponent<Text>()->text, "You hit a pedestrian");
    EXPECT_TRUE(sub->activeInHierarchy());
    shoot("pedestrian_hit_16x9.png", 1280, 720);
    shoot("pedestrian_hit_20x9.png", 2400, 1080);
    shoot("pedestrian_hit_4x3.png", 2048, 1536);
    Screen::setSize(1280, 720);
}

}  // namespace
}  // namespace bd::test

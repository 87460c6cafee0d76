// The on-screen steering wheel: drags around its centre, the 20-pixel dead zone, the limit
// from the sensitivity, and the spring back to straight.
#include <cmath>

#include "BusFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "vehicle/SteeringWheelTouch.h"

namespace bd::test {
namespace {

class WheelTouch : public BusFixture {
protected:
    void SetUp() override {
        BusFixture::SetUp();
        gm->maxSteeringAngle = 38;
        GameObject* obj = world.createObject("SteeringWheel");
        wheel = obj->addComponent<SteeringWheelTouch>();
        step();
        wheel->centerPoint = centre;
    }
    // A pointer at `degrees` clockwise from straight up, `radius` pixels from the centre.
    Vec2 at(float degrees, float radius = 100) const {
        float a = degrees * kDeg2Rad;
        return centre + Vec2{std::sin(a), std::cos(a)} * radius;
    }
    PointerEvent ev(Vec2 p) const {
        PointerEvent e;
        e.position = p;
        return e;
    }
    // Presses at `from` and drags clockwise (or back) through `to` in 1-degree moves.
    void sweep(float from, float to, float radius = 100) {
        wheel->onPointerDown(ev(at(from, radius)));
        float dir = to > from ? 1.0f : -1.0f;
        for (float a = from + dir; dir > 0 ? a <= to : a >= to; a += dir) {
            wheel->onDrag(ev(at(a, radius)));
        }
    }
    Vec2 centre{640, 200};
    SteeringWheelTouch* wheel = nullptr;
};

TEST_F(WheelTouch, PressCopiesTheBusLimitAndDoesNotMoveTheWheel) {
    wheel->wheelAngle = 40;
    wheel->onPointerDown(ev(at(120)));
    EXPECT_TRUE(wheel->wheelBeingHeld);
    EXPECT_EQ(wheel->maxSteeringAngleCar, 38);
    EXPECT_EQ(wheel->wheelAngle, 40);
    EXPECT_NEAR(wheel->wheelPrevAngle, 120, 1e-3);
}

TEST_F(WheelTouch, ClockwiseDragsTurnRightOnEitherHalf) {
    sweep(-30, 30);  // across the top, left to right
    EXPECT_NEAR(wheel->wheelAngle, 60, 1e-2);
    sweep(30, 179);  // down the right side
    EXPECT_NEAR(wheel->wheelAngle, 60 + 149, 1e-2);
    wheel->wheelAngle = 0;
    sweep(181 - 360, -90);  // on along the bottom and up the left side
    EXPECT_NEAR(wheel->wheelAngle, 89, 1e-2);
    // Anticlockwise back over the top. Each side measures from straight up, so the one move
    // that crosses the top (0.5 degrees right to 0.5 left) adds nothing.
    sweep(10.5f, -9.5f);
    EXPECT_NEAR(wheel->wheelAngle, 89 - 19, 1e-2);
}

TEST_F(WheelTouch, StopsAtTheLimitWhereTheValueIsOne) {
    sweep(0, 179);
    sweep(-179, 0);
    sweep(0, 60);
    EXPECT_FLOAT_EQ(wheel->wheelAngle, 215);
    EXPECT_FLOAT_EQ(wheel->getSteeringInput(), 1);
    EXPECT_FLOAT_EQ(wheel->getSteeringWheelAngle(), 215.0f / 4);
}

TEST_F(WheelTouch, CentreZoneHoldsTheAngleAndResumesWithoutAJump) {
    sweep(0, 40);
    float held = wheel->wheelAngle;
    wheel->onDrag(ev(at(90, 15)));  // inside 20 pixels: no change
    wheel->onDrag(ev(at(150, 10)));
    EXPECT_EQ(wheel->wheelAngle, held);
    wheel->onDrag(ev(at(151, 100)));  // out again: only the last degree counts
    EXPECT_NEAR(wheel->wheelAngle, held + 1, 1e-2);
    wheel->onDrag(ev(centre));  // on the centre itself
    EXPECT_NEAR(wheel->wheelAngle, held + 1, 1e-2);
}

TEST_F(WheelTouch, ReleaseReturnsToZeroAtFourHundredWithoutOvershoot) {
    sweep(0, 100);
    wheel->onPointerUp(ev(at(100)));
    EXPECT_FALSE(wheel->wheelBeingHeld);
    EXPECT_NEAR(wheel->wheelAngle, 100, 1e-2);
    wheel->wheelAngle = 100;
    for (int i = 0; i < 12; ++i) {
        step();
        EXPECT_GT(wheel->wheelAngle, 0);
    }
    EXPECT_NEAR(wheel->wheelAngle, 100 - 12 * 8, 1e-3);
    step();  // 0.26 s: exactly straight
    EXPECT_EQ(wheel->wheelAngle, 0);
    step();
    EXPECT_EQ(wheel->wheelAngle, 0);
    EXPECT_NEAR(wheel->gameObject().localEulerAngles().z, 0, 1e-3);
}

TEST_F(WheelTouch, DrawsTheImageAtTheAngleAndPausesForOtherControls) {
    wheel->setWheelAngle(90, true);
    step();
    EXPECT_NEAR(wheel->gameObject().localEulerAngles().z, 270, 1e-3);  // clockwise on screen
    wheel->setWheelAngle(90, false);
    input->controlType = 1;
    step();
    EXPECT_EQ(wheel->wheelAngle, 90);
}

TEST_F(WheelTouch, SensitivitySetsTheLimit) {
    struct Case {
        float sensitivity, limit;
    };
    const Case cases[] = {
        {1, 215},         {0.5f, 322.5f}, {1.5f, 107.5f},
        {1.75f, 80.625f}, {2, 53.75f},  // above 1.5 the limit shrinks half as fast
        {0, 322.5f},      {3, 53.75f},  // off the slider: its nearer end
    };
    for (Case c : cases) {
        wheel->OnControlSensitivityChanged(c.sensitivity);
        EXPECT_FLOAT_EQ(wheel->maximumSteeringAngle, c.limit) << c.sensitivity;
    }
    // At the top of the slider the wheel still turns, to full steering.
    wheel->OnControlSensitivityChanged(2);
    wheel->wheelAngle = 0;
    sweep(0, 90);
    EXPECT_FLOAT_EQ(wheel->wheelAngle, 53.75f);
    EXPECT_FLOAT_EQ(wheel->getSteeringInput(), 1);
}

TEST_F(WheelTouch, EveryValueOfTheSettingsSliderSteers) {
    // The slider of the level's own settings window.
    Template t;
    SceneProblems problems;
    ASSERT_TRUE(TemplateLibrary::instance().find("ui/LevelCanvas", t, problems));
    GameObject* canvas = world.instantiate(t, nullptr);
    ASSERT_TRUE(canvas);
    GameObject* node = canvas->find("SettingsWindow/SteeringSensitivitySlider");
    ASSERT_TRUE(node);
    auto* slider = node->getComponent<Slider>();
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->minValue, kSteeringSensitivityMin);
    EXPECT_EQ(slider->maxValue, kSteeringSensitivityMax);
    float previous = 1e9f;
    for (float s = slider->minValue; s <= slider->maxValue + 1e-4f; s += 0.1f) {
        wheel->OnControlSensitivityChanged(s);
        wheel->wheelAngle = 0;
        sweep(0, 30);
        EXPECT_GT(wheel->getSteeringInput(), 0.05f) << "sensitivity " << s;
        EXPECT_LT(wheel->maximumSteeringAngle, previous) << "sensitivity " << s;
        previous = wheel->maximumSteeringAngle;
        wheel->onPointerUp(ev(at(30)));
    }
}

TEST_F(WheelTouch, ValueBeforeTheFirstPressIsAFraction) {
    wheel->maxSteeringAngleCar = 0;  // no press yet
    wheel->setWheelAngle(107.5f, false);
    EXPECT_FLOAT_EQ(wheel->getSteeringInput(), 0.5f);
}

TEST_F(WheelTouch, CentreIsTheMiddleOfTheImageOnScreen) {
    Screen::setSize(1280, 720);
    GameObject* canvas = world.createObject("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* img = world.createObject("Wheel", canvas);
    auto* rt = img->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->sizeDelta = {200, 200};
    rt->anchoredPosition = {200, 160};
    auto* w = img->addComponent<SteeringWheelTouch>();
    step();
    Vec2 expected = rt->screenCenter();
    EXPECT_NEAR(w->centerPoint.x, expected.x, 1e-3);
    EXPECT_NEAR(w->centerPoint.y, expected.y, 1e-3);
    EXPECT_NEAR(w->centerPoint.x, 200, 1e-3);
    EXPECT_NEAR(w->centerPoint.y, 160, 1e-3);
}

TEST_F(WheelTouch, AfterTheScreenChangesSizeAClockwiseDragStillSteersRight) {
    // The level's own canvas and steering wheel, first at 1280 x 720.
    Screen::setSize(1280, 720);
    Template t;
    SceneProblems problems;
    ASSERT_TRUE(TemplateLibrary::instance().find("ui/LevelCanvas", t, problems));
    GameObject* canvas = world.instantiate(t, nullptr);
    ASSERT_TRUE(canvas);
    canvas->find("LoadingWindow")->setActive(false);  // as the level does once it runs
    step();
    GameObject* node = canvas->find("SteeringControlPanel/SteeringWheel");
    ASSERT_TRUE(node);
    auto* w = node->getComponent<SteeringWheelTouch>();
    auto* rt = node->getComponent<RectTransform>();
    ASSERT_TRUE(w && rt);
    UiSystem& ui = world.service<UiSystem>();
    for (Vec2 size : {Vec2{1920, 1080}, Vec2{2400, 1080}, Vec2{2048, 1536}, Vec2{800, 480}}) {
        Screen::setSize(int(size.x), int(size.y));  // as F11 or a resize does
        step();
        Vec2 c = rt->screenCenter();
        EXPECT_NEAR(w->centerPoint.x, c.x, 0.5f) << size.x;
        EXPECT_NEAR(w->centerPoint.y, c.y, 0.5f) << size.x;
        // A finger from the top of the wheel a quarter turn clockwise, through the UI.
        Vec3 corners[4];
        rt->getWorldCorners(corners);
        float r = 0.35f * (corners[2].x - corners[0].x);
        auto onRim = [&](float degrees) {
            float a = degrees * kDeg2Rad;
            return c + Vec2{std::sin(a), std::cos(a)} * r;
        };
        ui.pointerDown(5, onRim(0));
        for (float a = 10; a <= 90; a += 10) ui.pointerMove(5, onRim(a));
        step();
        EXPECT_NEAR(w->wheelAngle, 90, 1.0f) << size.x;
        ui.pointerUp(5, onRim(90));
        run(1);  // back to straight
        EXPECT_EQ(w->wheelAngle, 0);
    }
    Screen::setSize(1280, 720);
}

}  // namespace
}  // namespace bd::test

// The driving controls template inside the level canvas: the groups land in the canvas's
// panels, and fingers, keys and the gamepad reach the pedals, the gear and the camera.
#include "BusFixture.h"
#include "cameras/DriftCamera.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "vehicle/SteeringWheelTouch.h"

namespace bd::test {
namespace {

// Builds a canvas like a level's, puts the driving controls template into it and works it as a
// player does, with pointers sent through the UI system and with key and pad events. SetUp makes
// the named panels before it instantiates the template, because the template's groups move into
// them, and then steps so that the components have started. A press then travels from the UI to a
// button and its handler, and the tests read the outcome from the shared input, the wheel, the
// camera or the pause counter.
class Controls : public BusFixture {
protected:
    void SetUp() override {
        BusFixture::SetUp();
        Screen::setSize(1280, 720);
        // The level's canvas with its own panels and pause button, as the level provides it.
        canvas = world.createObject("Canvas");
        canvas->addComponent<Canvas>();
        for (const char* name : {"AccelerationControlPanel", "SteeringControlPanel", "TopPanel"}) {
            GameObject* panel = world.createObject(name, canvas);
            auto* r = panel->addComponent<RectTransform>();
            // Anchor and pivot share a corner, so each panel grows inward from it: the pedals'
            // panel from the bottom right, the other two from the bottom left.
            r->anchorMin = r->anchorMax = r->pivot = {name[0] == 'A' ? 1.0f : 0.0f, 0};
            r->sizeDelta = {460, 400};
        }
        GameObject* pause = world.createObject("PauseButton", canvas->find("TopPanel"));
        pause->addComponent<RectTransform>();
        // Only counts clicks, so a test can see that Escape reached the button without the game
        // really pausing.
        pause->addComponent<Button>()->onClick.addListener([this] { ++pauses; });

        Template t;
        SceneProblems problems;
        ASSERT_TRUE(TemplateLibrary::instance().find("ui/DrivingControls", t, problems));
        controls = world.instantiate(t, canvas);
        ASSERT_TRUE(controls);
        // The level's own pedals are the template's.
        gas->setEnabled(false);
        brake->setEnabled(false);
        step();
        step();
    }
    // Gives a point to press, in screen coordinates. The path starts at the canvas and must name
    // an object with a RectTransform, since neither lookup is checked.
    Vec2 centreOf(const char* path) {
        return canvas->find(path)->getComponent<RectTransform>()->screenCenter();
    }
    UiSystem& ui() { return world.service<UiSystem>(); }

    GameObject* canvas = nullptr;
    GameObject* controls = nullptr;
    int pauses = 0;
};

TEST_F(Controls, GroupsMoveIntoTheCanvasPanels) {
    for (const char* path :
         {"AccelerationControlPanel/GasPedal", "AccelerationControlPanel/BrakePedal",
          "AccelerationControlPanel/GearButton/GearForward",
          "AccelerationControlPanel/GearButton/GearReverse",
          "AccelerationControlPanel/CameraButton", "SteeringControlPanel/SteeringWheel",
          "SteeringControlPanel/SteerLeftButton", "SteeringControlPanel/SteerRightButton"}) {
        EXPECT_TRUE(canvas->find(path)) << path;
    }
    EXPECT_EQ(input->gear, 1);  // the gear button started in forward gear
}

TEST_F(Controls, FingerHoldsThePedals) {
    Vec2 p = centreOf("AccelerationControlPanel/GasPedal");
    ui().pointerDown(3, p);
    for (int i = 0; i < 25; ++i) step();
    EXPECT_NEAR(input->gasInputMobile, 0.5f, 0.03f);
    ui().pointerMove(3, p + Vec2{0, 300});  // sliding off keeps it held
    step();
    EXPECT_GT(input->gasInputMobile, 0.5f);
    ui().pointerUp(3, p + Vec2{0, 300});
    // From about 0.52 the gas falls by 0.016 a step, so one step would leave 0.504 and the second
    // brings it below 0.5.
    step();
    step();
    EXPECT_LT(input->gasInputMobile, 0.5f);

    ui().pointerDown(4, centreOf("AccelerationControlPanel/BrakePedal"));
    for (int i = 0; i < 10; ++i) step();
    EXPECT_GT(input->brakeInputMobile, 0.15f);
    ui().pointerUp(4, centreOf("AccelerationControlPanel/BrakePedal"));
}

TEST_F(Controls, GearCameraAndPauseKeys) {
    GameObject* camObj = world.createObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->addComponent<Camera>();
    auto* chase = camObj->addComponent<DriftCamera>();
    step();
    key("G", true);
    step();
    EXPECT_EQ(input->gear, -1);
    key("G", false);
    key("T", true);
    step();
    EXPECT_EQ(chase->activeCamIndex, 1);
    key("T", false);
    key("Escape", true);
    step();
    EXPECT_EQ(pauses, 1);
    InputEvent pad;
    pad.type = InputEvent::Type::PadButton;
    pad.name = "y";
    pad.down = true;
    keys->pending.push_back(pad);
    step();
    // The pad button stays down through both steps. A toggle on each would end in reverse again,
    // so reaching 1 shows one shift per press.
    step();
    EXPECT_EQ(input->gear, 1);
}

TEST_F(Controls, TheSteeringWheelTurnsUnderAFinger) {
    auto* wheel =
        canvas->find("SteeringControlPanel/SteeringWheel")->getComponent<SteeringWheelTouch>();
    Vec2 c = wheel->centerPoint;
    EXPECT_NEAR(c.x, centreOf("SteeringControlPanel/SteeringWheel").x, 1e-3);
    ui().pointerDown(1, c + Vec2{-80, 80});
    // Stops at the top on the way from 45 degrees left to 45 right, because each side is measured
    // from straight up. A single move between the two would cross the top and add nothing, while
    // these two moves add 45 each.
    ui().pointerMove(1, c + Vec2{0, 110});
    ui().pointerMove(1, c + Vec2{80, 80});
    step();
    EXPECT_NEAR(wheel->wheelAngle, 90, 0.5f);
    ui().pointerUp(1, c + Vec2{80, 80});
    // The wheel returns at 400 degrees a second, 8 a step, so 90 degrees needs 12 steps and 30
    // leave room to spare.
    for (int i = 0; i < 30; ++i) step();
    EXPECT_EQ(wheel->wheelAngle, 0);
}

TEST_F(Controls, SteerButtonsHoldTheSharedFlags) {
    GameObject* left = canvas->find("SteeringControlPanel/SteerLeftButton");
    // Shown by hand so that the test does not depend on the control type in the settings.
    left->setActive(true);
    step();
    ui().pointerDown(2, centreOf("SteeringControlPanel/SteerLeftButton"));
    EXPECT_TRUE(input->leftButtonPressed);
    ui().pointerUp(2, centreOf("SteeringControlPanel/SteerLeftButton"));
    EXPECT_FALSE(input->leftButtonPressed);
    ui().pointerDown(2, centreOf("SteeringControlPanel/SteerLeftButton"));
    // No pointerUp follows, so hiding the button must itself clear the flag, or the steering would
    // stay held to the left.
    left->setActive(false);  // another control type chosen while held
    EXPECT_FALSE(input->leftButtonPressed);
}

}  // namespace
}  // namespace bd::test

// The shared driver input: steer buttons, tilt, the on-screen wheel's value, the pedals (by
// finger and by key), the gear button, and the press-and-hold and key shortcuts wiring.
#include "BusFixture.h"
#include "platform/ui/Button.h"
#include "vehicle/Gear.h"
#include "vehicle/HoldButton.h"
#include "vehicle/KeyButton.h"
#include "vehicle/SteeringWheelTouch.h"

namespace bd::test {
namespace {

// Feeds the shared driver input and checks the values it settles on: steering from -1 to 1, gas
// and brake from 0 to 1, and gear 1 or -1. A test picks a controlType where steering matters (0
// tilt, 1 buttons, 2 on-screen wheel), calls the press handlers or queues key and pad events, then
// steps the world so the change shows in input. A step lasts 0.02 s, so an expected value is the
// rate times the steps run. Steering holds still outside the running state, while the pedals keep
// moving.
class DriverInput : public BusFixture {
protected:
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) step();
    }
};

TEST_F(DriverInput, SteerButtonsRampAndCentreWithoutOvershoot) {
    input->controlType = 1;
    input->OnLeftButtonDown();
    runFrames(25);  // 0.5 s
    EXPECT_NEAR(input->steeringInputMobile, -0.5f, 1e-4);
    input->OnRightButtonDown();  // both held: no change, no centring
    runFrames(10);
    EXPECT_NEAR(input->steeringInputMobile, -0.5f, 1e-4);
    input->OnLeftButtonUp();
    input->OnRightButtonUp();
    float last = input->steeringInputMobile;
    step();
    // Centring takes 6 percent of what is left on each step, so -0.5 becomes -0.47. Such a decay
    // nears zero without crossing it, which is why the loop below can demand a value of at most 0
    // throughout.
    EXPECT_NEAR(input->steeringInputMobile, last * (1 - 0.06f), 1e-5);
    for (int i = 0; i < 200; ++i) {
        step();
        EXPECT_LE(input->steeringInputMobile, 0);
    }
    EXPECT_NEAR(input->steeringInputMobile, 0, 1e-4);
}

TEST_F(DriverInput, SteeringFreezesOutsideRunning) {
    input->controlType = 1;
    input->OnRightButtonDown();
    gm->gameState = GameState::Paused;
    runFrames(10);
    // While running, ten steps would have ramped this to about 0.2, so an exact 0 shows the pause
    // stopped it.
    EXPECT_EQ(input->steeringInputMobile, 0);
}

TEST_F(DriverInput, TiltIsScaledAndClamped) {
    input->controlType = 0;
    // Queues one tilt reading and steps once so that it is consumed before the steering is read.
    // The result is the tilt times 2 times the sensitivity, limited to -1 to 1: -0.2 gives -0.4,
    // and 0.3 at sensitivity 0.5 gives 0.3.
    auto tilt = [&](float x) {
        InputEvent e;
        e.type = InputEvent::Type::Tilt;
        e.tilt = {x, 0, 0};
        keys->pending.push_back(e);
        step();
        return input->steeringInputMobile;
    };
    EXPECT_NEAR(tilt(0.6f), 1.0f, 1e-6);  // 1.2 clamped
    EXPECT_NEAR(tilt(-0.2f), -0.4f, 1e-6);
    input->steeringSensitivity = 0.5f;
    EXPECT_NEAR(tilt(0.3f), 0.3f, 1e-6);
}

TEST_F(DriverInput, SteeringWheelValueAtItsLimitAndAtZero) {
    GameObject* canvas = world.createObject("Canvas");
    GameObject* panel = world.createObject("SteeringControlPanel", canvas);
    GameObject* wheelObj = world.createObject("SteeringWheel", panel);
    auto* wheel = wheelObj->addComponent<SteeringWheelTouch>();
    input->controlType = 2;
    step();  // finds the wheel
    // 215 degrees is the wheel's limit at sensitivity 1, so it has to map to full steering.
    wheel->setWheelAngle(215, true);
    step();
    EXPECT_FLOAT_EQ(input->steeringInputMobile, 1);
    wheel->setWheelAngle(-215, true);
    step();
    EXPECT_FLOAT_EQ(input->steeringInputMobile, -1);
    wheel->setWheelAngle(0, true);
    step();
    EXPECT_EQ(input->steeringInputMobile, 0);
}

TEST_F(DriverInput, PedalsRiseAndFall) {
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) world.runFrame(0.05);
    };
    gas->OnGasPedalPressed();
    frames(10);  // 0.5 s
    EXPECT_NEAR(input->gasInputMobile, 0.5f, 1e-4);
    gas->OnGasPedalReleased();
    frames(5);  // 0.25 s at 0.8 a second
    EXPECT_NEAR(input->gasInputMobile, 0.3f, 1e-4);
    // Half a second at 0.8 a second would take off 0.4 from 0.3, so an exact 0 shows the fall
    // stops at the bottom.
    frames(10);
    EXPECT_EQ(input->gasInputMobile, 0);

    brake->OnBrakePedalPressed();
    frames(10);
    EXPECT_NEAR(input->brakeInputMobile, 0.5f, 1e-4);
    brake->OnBrakePedalReleased();
    frames(2);  // falls twice as fast
    EXPECT_NEAR(input->brakeInputMobile, 0.3f, 1e-4);
    frames(4);
    EXPECT_EQ(input->brakeInputMobile, 0);
}

TEST_F(DriverInput, KeysAndTriggersHoldThePedals) {
    key("Up", true);
    runFrames(60);
    EXPECT_FLOAT_EQ(input->gasInputMobile, 1);  // exactly 1 when held, for the launch ramp
    key("Up", false);
    key("S", true);
    runFrames(25);
    // The key may take effect a step late, so the expected 0.48 is 24 steps of 0.02 and the
    // tolerance covers one more or less.
    EXPECT_NEAR(input->brakeInputMobile, 0.48f, 0.03f);
    key("S", false);
    InputEvent trigger;
    trigger.type = InputEvent::Type::PadAxis;
    trigger.name = "lefttrigger";
    trigger.value = 1;
    // The axis value is sent once and not repeated, so the last trigger position must persist for
    // the brake to climb to 1 over the next 60 steps.
    keys->pending.push_back(trigger);
    runFrames(60);
    EXPECT_FLOAT_EQ(input->brakeInputMobile, 1);
}

TEST_F(DriverInput, PedalsKeepMovingInEveryState) {
    gm->gameState = GameState::Paused;
    gas->OnGasPedalPressed();
    runFrames(25);
    EXPECT_NEAR(input->gasInputMobile, 0.5f, 1e-4);
}

TEST_F(DriverInput, GearButtonTwiceReturnsToForwardWithTwoShiftSounds) {
    GameObject* canvas = world.createObject("Canvas");
    GameObject* panel = world.createObject("AccelerationControlPanel", canvas);
    GameObject* button = world.createObject("GearButton", panel);
    GameObject* fwd = world.createObject("GearForward", button);
    GameObject* rev = world.createObject("GearReverse", button);
    auto* gear = button->addComponent<Gear>();
    step();  // starts in forward gear with the forward shift sound
    EXPECT_EQ(input->gear, 1);
    EXPECT_TRUE(fwd->activeSelf());
    EXPECT_FALSE(rev->activeSelf());
    // Counted after the starting step, because entering forward gear has already made a sound.
    // Both clips are summed since the two directions sound different.
    int shifts = countClip("gear_shift") + countClip("click");
    gear->toggleGear();
    EXPECT_EQ(input->gear, -1);
    EXPECT_FALSE(fwd->activeSelf());
    EXPECT_TRUE(rev->activeSelf());
    gear->toggleGear();
    EXPECT_EQ(input->gear, 1);
    EXPECT_TRUE(fwd->activeSelf());
    EXPECT_EQ(countClip("gear_shift") + countClip("click") - shifts, 2);
    EXPECT_EQ(countClip("click"), 1);  // the reverse shift sound once
}

TEST_F(DriverInput, HoldButtonRunsPressAndReleaseCallsOnceForSeveralFingers) {
    GameObject* pedal = world.createObject("GasPedalButton");
    auto* hold = pedal->addComponent<HoldButton>();
    // The handlers are named by strings, which the compiler does not check against the pedal's
    // methods.
    hold->onPress.push_back(UiCall{&gas->gameObject(), "OnGasPedalPressed", {}, false});
    hold->onRelease.push_back(UiCall{&gas->gameObject(), "OnGasPedalReleased", {}, false});
    PointerEvent e;
    hold->onPointerDown(e);
    EXPECT_TRUE(gas->accel);
    // The same event serves for both fingers, so the presses have to be counted: two downs and one
    // up leave one hold.
    hold->onPointerDown(e);
    hold->onPointerUp(e);
    EXPECT_TRUE(gas->accel);  // a second finger still holds it
    hold->onPointerUp(e);
    EXPECT_FALSE(gas->accel);
    hold->onPointerUp(e);  // a stray release changes nothing
    EXPECT_FALSE(gas->accel);
    hold->onPointerDown(e);
    pedal->setActive(false);  // hidden while held: let go
    EXPECT_FALSE(gas->accel);
}

TEST_F(DriverInput, KeyButtonClicksItsButton) {
    GameObject* obj = world.createObject("HornButton");
    auto* button = obj->addComponent<Button>();
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    obj->addComponent<KeyButton>()->keys = {"H"};
    key("H", true);
    step();
    step();
    EXPECT_EQ(clicks, 1);  // once per press, not while held
    // Released first so that the next key down is a new press for the disabled button to refuse,
    // not the old hold.
    key("H", false);
    button->interactable = false;
    key("H", true);
    step();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace bd::test

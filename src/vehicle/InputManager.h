#pragma once
// The shared driver input record the bus reads every physics step. The pedals write gas and
// brake every frame, the gear button writes the gear, and this component turns the chosen
// steering control (on-screen wheel, steer buttons or tilt) into the steering value while
// the level runs.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

// The steering sensitivity the settings window's slider offers.
constexpr float kSteeringSensitivityMin = 0.5f;
constexpr float kSteeringSensitivityMax = 2.0f;

// The saved steering settings; a saved value the game does not offer (a sensitivity off the
// slider, a control type that is none of tilt, buttons and wheel) reads as the default, 1 and
// the steering wheel, with a warning.
float savedSteeringSensitivity();
int savedControlType();

class InputManager : public Component {
public:
    float gasInputMobile = 0;       // 0...1, written by the gas pedal every frame
    float steeringInputMobile = 0;  // -1 full left ... +1 full right
    float brakeInputMobile = 0;     // 0...1, written by the brake pedal every frame
    float brakeDurationForReverseGear = 0;
    int gear = 1;  // +1 forward, -1 reverse
    bool leftButtonPressed = false;
    bool rightButtonPressed = false;
    Ref<GameObject> steeringWheel;  // "Canvas/SteeringControlPanel/SteeringWheel", looked up
    int controlType = 2;            // 0 tilt, 1 steer buttons, 2 steering wheel
    float steeringSensitivity = 1;  // gain of the buttons and of tilt
    Ref<GameObject> playerCar;

    static InputManager* ins;  // the single instance, set when the component is created

    void OnLeftButtonDown() { leftButtonPressed = true; }
    void OnLeftButtonUp() { leftButtonPressed = false; }
    void OnRightButtonDown() { rightButtonPressed = true; }
    void OnRightButtonUp() { rightButtonPressed = false; }
    int getControlType() const { return controlType; }
    void OnControlTypeChanged(int type);
    void OnSteeringSensitivityChanged(float value) { steeringSensitivity = value; }

    static void describe(Describe<InputManager>& d);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
};

}  // namespace bd

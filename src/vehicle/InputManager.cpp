/*
 * Collects driver input in one shared instance and computes the steering part of it. Saved
 * settings are loaded on creation, the driving values are reset at start, and each update then
 * reads the source chosen by controlType. Wheel and tilt set the steering outright, while the
 * buttons push it step by step from its previous value.
 */
#include "vehicle/InputManager.h"

#include <algorithm>

#include "level/GameManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/store/SaveStore.h"
#include "vehicle/SteeringWheelTouch.h"

namespace bd {

InputManager* InputManager::ins = nullptr;

float savedSteeringSensitivity() {
    return SaveStore::instance().getFloatWithin("SteeringSensitivity", 1, kSteeringSensitivityMin,
                                                kSteeringSensitivityMax);
}

int savedControlType() {
    return SaveStore::instance().getIntWithin("SteeringControlType", 2, 0, 2);
}

void InputManager::awake() {
    ins = this;
    controlType = savedControlType();
    steeringSensitivity = savedSteeringSensitivity();
}

void InputManager::start() {
    leftButtonPressed = false;
    rightButtonPressed = false;
    gasInputMobile = 0;
    steeringInputMobile = 0;
    brakeInputMobile = 0;
    brakeDurationForReverseGear = 0;
    gear = 1;
}

void InputManager::onDestroy() {
    // Clears the pointer only if it is still this one, so a newer instance that has taken over
    // stays registered.
    if (ins == this) ins = nullptr;
}

void InputManager::OnControlTypeChanged(int type) {
    controlType = type;
    // The new type is stored first, so it is already in place when the game manager reacts.
    if (GameManager::ins) GameManager::ins->InitControlType();
}

void InputManager::update() {
    // Outside a running level the steering keeps its last value.
    if (!GameManager::isRunning()) return;
    float dt = Time::deltaTime();
    if (controlType == 2) {
        if (!steeringWheel) {
            steeringWheel = world().find("Canvas/SteeringControlPanel/SteeringWheel");
            // Steering from the wheel begins on the frame after the lookup succeeds; until then
            // the lookup repeats each frame.
            return;
        }
        if (auto* wheel = steeringWheel->getComponent<SteeringWheelTouch>()) {
            steeringInputMobile = steeringFraction(wheel->wheelAngle, wheel->maximumSteeringAngle);
        }
    } else if (controlType == 1) {
        // Holding both buttons cancels out and also blocks the recentring, so the steering stays
        // where it was.
        if (leftButtonPressed) steeringInputMobile -= dt * steeringSensitivity;
        if (rightButtonPressed) steeringInputMobile += dt * steeringSensitivity;
        if (!leftButtonPressed && !rightButtonPressed) {
            // Takes away a share of what is left: at 0.02 s a frame that is 6 percent, so 0.5
            // becomes 0.47. The clamp makes a frame longer than a third of a second stop at the
            // centre instead of overshooting.
            steeringInputMobile -= steeringInputMobile * std::clamp(dt * 3, 0.0f, 1.0f);
        }
    } else if (controlType == 0) {
        // At sensitivity 1 a tilt reading of 0.5 already gives full steering; at 2, a reading of
        // 0.25 does.
        steeringInputMobile = steeringSensitivity * (Input::acceleration().x * 2);
    }
    steeringInputMobile = std::clamp(steeringInputMobile, -1.0f, 1.0f);
    brakeInputMobile = std::clamp(brakeInputMobile, 0.0f, 1.0f);
}

void InputManager::describe(Describe<InputManager>& d) {
    d.field("gasInputMobile", &InputManager::gasInputMobile)
        .field("steeringInputMobile", &InputManager::steeringInputMobile)
        .field("brakeInputMobile", &InputManager::brakeInputMobile)
        .field("gear", &InputManager::gear)
        .field("steeringWheel", &InputManager::steeringWheel)
        .field("controlType", &InputManager::controlType)
        .field("steeringSensitivity", &InputManager::steeringSensitivity)
        .field("playerCar", &InputManager::playerCar)
        .op("OnLeftButtonDown", &InputManager::OnLeftButtonDown)
        .op("OnLeftButtonUp", &InputManager::OnLeftButtonUp)
        .op("OnRightButtonDown", &InputManager::OnRightButtonDown)
        .op("OnRightButtonUp", &InputManager::OnRightButtonUp)
        .op("OnControlTypeChanged", &InputManager::OnControlTypeChanged)
        .op("OnSteeringSensitivityChanged", &InputManager::OnSteeringSensitivityChanged);
}

}  // namespace bd

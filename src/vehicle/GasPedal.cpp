/*
 * Ramps a gas value up or down by frame time and hands it to the shared InputManager instance. The
 * key and trigger test is a free function, so that the brake pedal can use it with its own
 * bindings.
 */
#include "vehicle/GasPedal.h"

#include <algorithm>

#include "menus/MenuNavigator.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "vehicle/InputManager.h"

namespace bd {

bool pedalInputHeld(const std::vector<std::string>& keys, const std::string& padTrigger) {
    // Up and Down move the focus of a window open over the driving view, not the bus.
    const bool keysFree = !MenuNavigator::holdsKeys();
    for (const std::string& k : keys) {
        if (keysFree && Input::getKey(k)) return true;
    }
    // The trigger counts even while a window holds the keys; an empty name means no trigger.
    return !padTrigger.empty() && Input::getPadAxis(0, padTrigger) > 0.5f;
}

bool GasPedal::isHeld() const {
    return accel || pedalInputHeld(keys, padTrigger);
}

void GasPedal::update() {
    float dt = Time::deltaTime();
    // With acceleration 1 and a frame of 0.02 s, holding adds 0.02 and releasing takes 0.016, so a
    // full release lasts 1.25 s.
    accelAmount += isHeld() ? dt * acceleration : dt * -0.8f;
    accelAmount = std::clamp(accelAmount, 0.0f, 1.0f);
    if (InputManager::ins) InputManager::ins->gasInputMobile = accelAmount;
}

void GasPedal::describe(Describe<GasPedal>& d) {
    d.field("accel", &GasPedal::accel)
        .field("accelAmount", &GasPedal::accelAmount)
        .field("acceleration", &GasPedal::acceleration)
        .field("keys", &GasPedal::keys)
        .field("padTrigger", &GasPedal::padTrigger)
        .op("OnGasPedalPressed", &GasPedal::OnGasPedalPressed)
        .op("OnGasPedalReleased", &GasPedal::OnGasPedalReleased);
}

}  // namespace bd

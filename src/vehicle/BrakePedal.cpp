/*
 * Integrates a held-or-released state into a brake value and publishes it through the shared
 * InputManager instance. Without an instance the value still moves, but goes nowhere.
 */
#include "vehicle/BrakePedal.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "vehicle/GasPedal.h"
#include "vehicle/InputManager.h"

namespace bd {

bool BrakePedal::isHeld() const {
    return brake || pedalInputHeld(keys, padTrigger);
}

void BrakePedal::update() {
    float dt = Time::deltaTime();
    brakeAmount += isHeld() ? dt : dt * -2.0f;
    // Clamping each frame stops a long hold from building up excess that would delay the release.
    brakeAmount = std::clamp(brakeAmount, 0.0f, 1.0f);
    if (InputManager::ins) InputManager::ins->brakeInputMobile = brakeAmount;
}

void BrakePedal::describe(Describe<BrakePedal>& d) {
    d.field("brake", &BrakePedal::brake)
        .field("brakeAmount", &BrakePedal::brakeAmount)
        .field("keys", &BrakePedal::keys)
        .field("padTrigger", &BrakePedal::padTrigger)
        .op("OnBrakePedalPressed", &BrakePedal::OnBrakePedalPressed)
        .op("OnBrakePedalReleased", &BrakePedal::OnBrakePedalReleased);
}

}  // namespace bd

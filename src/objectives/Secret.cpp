/*
 * Makes a pick-up glow until getSecret is called, which settles the prize by type, reports it to
 * the level controller and destroys the object. The three prizes take different ways: fuel goes to
 * the dashboard at once, a bus is noted in the controller's busToUnlock, and coins travel as the
 * reward of the report.
 */
#include "objectives/Secret.h"

#include <cmath>

#include "hud/AutomotiveGUI.h"
#include "level/GameManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/store/SaveStore.h"

namespace bd {

namespace {
constexpr float kGlowPeriod = 0.8f;
const Color kGlowColor{1, 235.0f / 255, 4.0f / 255, 1};

// The key is only read here, by start; getSecret does not write it, so collecting alone does not
// make the secret found for good.
std::string foundKey(const std::string& name) {
    return "SecretFound_" + name;
}
}  // namespace

void Secret::start() {
    // Found for good in an earlier, completed play: not here any more.
    if (SaveStore::instance().getInt(foundKey(gameObject().name), 0) == 1)
        world().destroy(&gameObject());
}

float Secret::glowLevel(float t) {
    const float phase = std::fmod(t, kGlowPeriod);
    // Phase 0 gives 0.4 - 0.4 + 0.1 = 0.1, phase 0.4 gives the peak of 0.5, and phase 0.6 gives
    // 0.4 - 0.2 + 0.1 = 0.3 on the way down.
    return 0.4f - std::fabs(phase - 0.4f) + 0.1f;
}

void Secret::fixedUpdate() {
    if (!mat) return;
    const float g = linearToGamma(glowLevel(Time::time()));
    mat->enableEmission();
    mat->setEmissionColor({kGlowColor.r * g, kGlowColor.g * g, kGlowColor.b * g, g});
}

void Secret::getSecret() {
    GameManager* gm = GameManager::ins;
    // Without a controller the secret is not marked as collected, so a later arrival can still
    // take it.
    if (collected || !gm) return;
    collected = true;

    std::string msg;
    // Stays 0 for fuel and buses, which are not paid in coins.
    int reward = 0;
    switch (secretType) {
        case SecretType::Fuel:
            if (AutomotiveGUI* gui = gm->dashboard()) gui->setFuelTarget(amountFloat);
            msg = "You got some fuel. Finish the level to claim.";
            break;
        case SecretType::Bus:
            // For a bus already owned only the message differs, and busToUnlock keeps whatever it
            // held.
            if (SaveStore::instance().getInt("VehiclePurchased_" + std::to_string(busIndex), 0) ==
                1) {
                msg = "You unlocked " + displayName + " but you already have it!";
            } else {
                gm->busToUnlock = busIndex;
                msg = "You unlocked " + displayName + ". Finish the level to claim.";
            }
            break;
        case SecretType::Coins:
            reward = amountInt;
            msg = "You got " + std::to_string(amountInt) + " coins. Finish the level to claim.";
            break;
    }
    gm->OnSecretFound(gameObject().name, msg, reward);
    world().destroy(&gameObject());
}

void Secret::describe(Describe<Secret>& d) {
    d.field("secretType", &Secret::secretType)
        .field("displayName", &Secret::displayName)
        .field("busIndex", &Secret::busIndex)
        .field("amountInt", &Secret::amountInt)
        .field("amountFloat", &Secret::amountFloat)
        .field("mat", &Secret::mat)
        .op("getSecret", &Secret::getSecret);
}

}  // namespace bd

#include "objectives/AICarManager.h"

#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "vehicle/WheelDrive.h"

namespace bd {

void AICarManager::start() {
    emissionAnimationCounter = 0;
    emissionAnimationInterval = isEmergencyVehicle() ? kEmergencyInterval : kOtherInterval;
    emissionAnimationActive = false;
    soundPlayed = false;
    nextUpdateTime = Time::time() + kQuietStart;
}

// The vehicle's own sound output, when it is there and switched on.
AudioSource* AICarManager::output() const {
    AudioSource* src = getComponent<AudioSource>();
    return src && src->isActiveAndEnabled() ? src : nullptr;
}

// The police car the bus ran into, while the police deal with it (up to the ticket).
bool AICarManager::pullingOver() const {
    const GameManager* gm = GameManager::ins;
    if (!isPolice || !gm || gm->crashAnimationCar.get() != &gameObject()) return false;
    return gm->gameState == GameState::StartPoliceCrashAnimation ||
           gm->gameState == GameState::PoliceCrashAnimation ||
           (gm->gameState == GameState::LevelFailed && gm->failReason == 3);
}

void AICarManager::update() {
    // The police car that stops the bus keeps its lights flashing through the police scene.
    if (pullingOver()) emissionAnimationActive = true;
    // The clock first: the sound output is looked up only when a check is due.
    if (soundPlayed || Time::time() < nextUpdateTime || !isEmergencyVehicle()) return;
    AudioSource* src = output();
    if (!src) return;
    nextUpdateTime = Time::time() + kCheckInterval;

    const int r = Random::global().range(0, kDraws);
    WheelDrive* bus = GameManager::ins ? GameManager::ins->bus.get() : nullptr;
    if (!bus) return;
    const float dist = distance(position(), bus->gameObject().position());
    if (dist >= kSirenDistance || r < kSoundFrom) return;

    if (ambientSound) src->playOneShot(ambientSound);
    soundPlayed = true;
    invoke("resetSoundPlayed", kSilence);
    if (showEmissionAnimation) {
        emissionAnimationActive = true;
        const float clipLength = ambientSound ? ambientSound->length() : 0;
        invoke("stopEmissionAnimation", clipLength + kFlashAfterSiren);
    }
}

void AICarManager::resetSoundPlayed() {
    soundPlayed = false;
}

void AICarManager::stopEmissionAnimation() {
    emissionAnimationActive = false;
}

void AICarManager::describe(Describe<AICarManager>& d) {
    d.field("isPolice", &AICarManager::isPolice)
        .field("isAmbulance", &AICarManager::isAmbulance)
        .field("isFireTruck", &AICarManager::isFireTruck)
        .field("showEmissionAnimation", &AICarManager::showEmissionAnimation)
        .field("ambientSound", &AICarManager::ambientSound)
        .op("resetSoundPlayed", &AICarManager::resetSoundPlayed)
        .op("stopEmissionAnimation", &AICarManager::stopEmissionAnimation);
}

}  // namespace bd

/*
 * Drives a pedestrian's animator flags from random draws and the distance to the bus. Traits are
 * drawn once at start; after that, checks at random intervals may begin a wave, and a near bus
 * ends both waving and texting.
 */
#include "objectives/AIPeople.h"

#include "level/GameManager.h"
#include "objectives/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "vehicle/WheelDrive.h"

namespace bd {

void AIPeople::setBool(const char* name, bool value) {
    if (auto* a = gameObject().getComponentInChildren<Animator>(true)) a->SetBool(name, value);
}

void AIPeople::start() {
    nextUpdateTime = Time::time();
    isWaved = false;
    setBool("isDead", false);
    Random& rnd = Random::global();
    // The draw is 0 to 9, so 8 or 9 allows waving, 2 chances in 10; a true value set beforehand is
    // kept.
    if (rnd.range(0, 10) > 7) canWave = true;
    if (rnd.range(0, 10) >= 7) setBool("isTexting", true);
}

void AIPeople::fixedUpdate() {
    const float now = Time::time();
    if (forceCurrentAnim || now < nextUpdateTime) return;
    Random& rnd = Random::global();
    nextUpdateTime = now + rnd.range(0.1f, 1.0f);
    GameManager* gm = GameManager::ins;
    WheelDrive* bus = gm ? gm->bus.get() : nullptr;
    if (!bus) return;
    const float d = distance(bus->gameObject().position(), gameObject().position());
    const int r = rnd.range(0, 5000);
    // Draws 4951 to 4999 pass, 49 in 5000 per check. isWaved stays set afterwards, so a person
    // waves at most once.
    if (r > 4950 && canWave && d > 5 && d < 30 && !isWaved) {
        setBool("isTexting", false);
        setBool("isWaving", true);
        isWaved = true;
        invoke("stopWave", 2);
    }
    if (d < 10) {
        setBool("isWaving", false);
        setBool("isTexting", false);
    }
}

void AIPeople::stopWave() {
    setBool("isWaving", false);
}

void AIPeople::startTexting() {
    setBool("isTexting", true);
}

// The flag stops the checks in fixedUpdate(), so a bus closer than 10 m cannot switch this pose
// off again.
void AIPeople::startCrashAnimation() {
    forceCurrentAnim = true;
    setBool("isTexting", true);
}

void AIPeople::describe(Describe<AIPeople>& d) {
    d.field("isWaved", &AIPeople::isWaved)
        .field("canWave", &AIPeople::canWave)
        .field("forceCurrentAnim", &AIPeople::forceCurrentAnim)
        .op("stopWave", &AIPeople::stopWave)
        .op("startTexting", &AIPeople::startTexting)
        .op("startCrashAnimation", &AIPeople::startCrashAnimation);
}

}  // namespace bd

#include "objectives/AICarSoundFx.h"

#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/WheelDrive.h"

namespace bd {

void AICarSoundFx::start() {
    emissionAnimation = false;
    nextUpdateTime = Time::time();
    useOwnLamps();
}

// A car of the traffic lights its own copies of its template's lamp materials; the blink
// follows the copy of `brakeMaterial` (the material of the same name on this car's lamps), so
// only this car blinks.
void AICarSoundFx::useOwnLamps() {
    if (!brakeMaterial || brakeMaterial->name.empty()) return;
    for (MeshRenderer* r : gameObject().getComponentsInChildren<MeshRenderer>(true)) {
        auto own = [this](const std::shared_ptr<Material>& m) {
            return m && m != brakeMaterial && m->name == brakeMaterial->name;
        };
        if (own(r->material)) {
            brakeMaterial = r->material;
            return;
        }
        for (const ModelPart& p : r->parts) {
            if (own(p.material)) {
                brakeMaterial = p.material;
                return;
            }
        }
    }
}

// The car's own sound output, when it is there and switched on.
AudioSource* AICarSoundFx::output() const {
    AudioSource* src = getComponent<AudioSource>();
    return src && src->isActiveAndEnabled() ? src : nullptr;
}

void AICarSoundFx::update() {
    // The clock first: the sound output is looked up only when a check is due.
    if (soundPlayed || Time::time() < nextUpdateTime) return;
    AudioSource* src = output();
    if (!src) return;
    nextUpdateTime = Time::time() + kCheckInterval;

    const int r = Random::global().range(0, kDraws);
    WheelDrive* bus = GameManager::ins ? GameManager::ins->bus.get() : nullptr;
    if (!bus) return;
    const float dist = distance(position(), bus->gameObject().position());
    if (dist >= kReactDistance || r < kSoundFrom) return;

    src->play();
    startRoutine(carLightsFastBlink(Time::time() + kBlinkLength));
    soundPlayed = true;
    emissionAnimation = true;
    invoke("resetSoundPlayed", kSilence);
}

void AICarSoundFx::resetSoundPlayed() {
    soundPlayed = false;
}

Routine AICarSoundFx::carLightsFastBlink(float endTime) {
    // The end counts as reached a little early, so a wait that lands on it (after rounding
    // of the clock) ends the blink instead of lighting the lamps once more.
    constexpr double kClockSlack = 1e-4;
    int phase = 0;
    for (;;) {
        if (Time::timeDouble() + kClockSlack >= endTime) {
            emissionAnimation = false;
            if (brakeMaterial) brakeMaterial->disableEmission();
            co_return;
        }
        if (brakeMaterial) {
            if (phase == 0)
                brakeMaterial->enableEmission();
            else
                brakeMaterial->disableEmission();
        }
        phase = 1 - phase;
        co_await seconds(kBlinkStep);
    }
}

void AICarSoundFx::describe(Describe<AICarSoundFx>& d) {
    d.field("brakeMaterial", &AICarSoundFx::brakeMaterial)
        .op("resetSoundPlayed", &AICarSoundFx::resetSoundPlayed);
}

}  // namespace bd

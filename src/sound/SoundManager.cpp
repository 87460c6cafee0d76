/*
 * Looks up the audio output on the manager's own object and plays one-shot clips through it.
 * Callers name a clip by pointer to member, and the static play resolves it on the instance that
 * woke last. Two further static helpers need no instance: they act on the sound sources of a whole
 * object tree.
 */
#include "sound/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace bd {

SoundManager* SoundManager::ins = nullptr;

void SoundManager::awake() {
    ins = this;
}

void SoundManager::start() {
    initAudioSource();
}

void SoundManager::onDestroy() {
    // Another manager may have woken since and taken the pointer; only the current holder clears
    // it.
    if (ins == this) ins = nullptr;
}

void SoundManager::initAudioSource() {
    audioSource = gameObject().getComponent<AudioSource>();
}

void SoundManager::playSound(const std::shared_ptr<AudioClip>& ac) {
    if (!audioSource) {
        initAudioSource();
        return;
    }
    if (ac) audioSource->playOneShot(ac);
}

void SoundManager::play(std::shared_ptr<AudioClip> SoundManager::*clip) {
    // The clip is read from the instance only after the check on ins. A clip that was not assigned
    // still passes here and is dropped in playSound.
    if (ins) ins->playSound(ins->*clip);
}

void SoundManager::silence(GameObject& root) {
    for (AudioSource* source : root.getComponentsInChildren<AudioSource>(true)) {
        source->stop();
        // setPaused does not set this flag back, so lifting a pause leaves a silenced source
        // disabled.
        source->setEnabled(false);
    }
}

void SoundManager::setPaused(GameObject& root, bool paused) {
    for (AudioSource* source : root.getComponentsInChildren<AudioSource>(true)) {
        if (paused) {
            source->pause();
        } else {
            source->unPause();
        }
    }
}

void SoundManager::describe(Describe<SoundManager>& d) {
    d.field("clickSound", &SoundManager::clickSound)
        .field("hintSound", &SoundManager::hintSound)
        .field("coinSound", &SoundManager::coinSound)
        .field("rewardSound", &SoundManager::rewardSound)
        .field("doorOpenCloseSound", &SoundManager::doorOpenCloseSound)
        .field("crashSound", &SoundManager::crashSound)
        .field("crashSoundSmall", &SoundManager::crashSoundSmall)
        .field("policeRadioSound", &SoundManager::policeRadioSound)
        .field("hornSound", &SoundManager::hornSound)
        .field("reverseGearSound", &SoundManager::reverseGearSound)
        .field("suspensionLiftSound", &SoundManager::suspensionLiftSound)
        .field("suspensionLiftCompletedSound", &SoundManager::suspensionLiftCompletedSound)
        .field("torqueBoostSound", &SoundManager::torqueBoostSound)
        .field("antiSlipSound", &SoundManager::antiSlipSound)
        .field("forwardGearShiftSound", &SoundManager::forwardGearShiftSound)
        .field("reverseGearShiftSound", &SoundManager::reverseGearShiftSound)
        .field("levelFailedSound", &SoundManager::levelFailedSound)
        .op("initAudioSource", &SoundManager::initAudioSource);
}

}  // namespace bd

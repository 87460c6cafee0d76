#include "hud/SndPlayer.h"

namespace bd {

SndPlayer* SndPlayer::current = nullptr;

// The player registers when it is created, so a dashboard on the same object, enabled in the
// same instantiation before this player's own enable, already plays its start sound here.
void SndPlayer::awake() {
    if (!som) som = getComponent<AudioSource>();
    becomeCurrent();
}

void SndPlayer::onEnable() {
    becomeCurrent();
    playWaitingSlots();
    if (playOnEnable) indexSnd(enableIndex);
}

void SndPlayer::start() {
    playWaitingSlots();
}

void SndPlayer::becomeCurrent() {
    if (gameObject().activeInHierarchy() && (!current || isMaster)) current = this;
}

void SndPlayer::onDestroy() {
    if (current == this) current = nullptr;
}

// The mute flag is this player's; the clip, the source and the volume are the master's.
void SndPlayer::indexSnd(int index) {
    if (mute || !current) return;
    current->playSlot(index);
}

void SndPlayer::playSlot(int index) {
    AudioSource* source = som.get();
    if (!source || index < 0 || index >= static_cast<int>(sounds.size())) return;
    if (!sounds[index]) return;
    if (!source->isActiveAndEnabled() && source->enabled() &&
        source->gameObject().activeInHierarchy()) {
        // Asked while the object is still being built (the dashboard beside this player plays
        // its start sound when it is enabled): the source is about to be enabled, so the
        // slot waits for it instead of being dropped.
        waitingSlots.push_back(index);
        return;
    }
    source->playOneShot(sounds[index], volume);
}

void SndPlayer::playWaitingSlots() {
    AudioSource* source = som.get();
    if (waitingSlots.empty() || !source || !source->isActiveAndEnabled()) return;
    std::vector<int> slots;
    slots.swap(waitingSlots);
    for (int index : slots) playSlot(index);
}

void SndPlayer::playClip(const std::shared_ptr<AudioClip>& clip, float clipVolume) {
    if (mute || !clip || !som) return;
    som->playOneShot(clip, clipVolume);
}

void SndPlayer::enterGuiSnd() {
    if (!mute) playSlot(0);
}

void SndPlayer::clickGuiSnd() {
    if (!mute) playSlot(1);
}

void SndPlayer::effectSnd() {
    if (!mute) playSlot(2);
}

void SndPlayer::play(int index) {
    if (current) current->indexSnd(index);
}

void SndPlayer::play(const std::shared_ptr<AudioClip>& clip, float clipVolume) {
    if (current) current->playClip(clip, clipVolume);
}

void SndPlayer::playHover() {
    if (current) current->enterGuiSnd();
}

void SndPlayer::playClick() {
    if (current) current->clickGuiSnd();
}

void SndPlayer::playEffect() {
    if (current) current->effectSnd();
}

void SndPlayer::describe(Describe<SndPlayer>& d) {
    d.field("som", &SndPlayer::som)
        .field("isMaster", &SndPlayer::isMaster)
        .field("playOnEnable", &SndPlayer::playOnEnable)
        .field("enableIndex", &SndPlayer::enableIndex)
        .field("mute", &SndPlayer::mute)
        .field("volume", &SndPlayer::volume)
        .field("sounds", &SndPlayer::sounds)
        .op("indexSnd", &SndPlayer::indexSnd)
        .op("enterGuiSnd", &SndPlayer::enterGuiSnd)
        .op("clickGuiSnd", &SndPlayer::clickGuiSnd)
        .op("effectSnd", &SndPlayer::effectSnd);
}

}  // namespace bd

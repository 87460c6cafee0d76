#include "platform/audio/AudioSystem.h"

namespace bd {

AudioSystem::AudioSystem(World&) : mixer_(std::make_shared<Mixer>()) {}

AudioSystem::~AudioSystem() {
    device_.reset();
}

bool AudioSystem::openDevice() {
    if (!device_) device_ = AudioDevice::open(mixer_);
    return device_ != nullptr;
}

void AudioSystem::endFrame(World& world) {
    // With a sound card the card's clock drives the mixer; without one, the game's frame time.
    if (!device_) mixer_->advance(world.time().deltaTime);
}

void AudioSystem::onSceneCleared(World&) {}

}  // namespace bd

#include "platform/audio/AudioSystem.h"

namespace bd {

AudioSystem::AudioSystem(World& world) : mixer_(std::make_shared<Mixer>()), world_(world) {}

AudioSystem::~AudioSystem() {
    device_.reset();
}

bool AudioSystem::openDevice() {
    if (!device_) device_ = AudioDevice::open(mixer_);
    return device_ != nullptr;
}

bool AudioSystem::listener(Vec3& position, Quat& rotation) {
    GameObject* ear = listener_.get();
    if (!ear || ear->tag != "MainCamera" || !ear->activeInHierarchy()) {
        // Looked for again at most once a frame, however many sounds ask.
        const std::uint64_t frame = world_.time().frameCount;
        if (frame != listenerSearch_) {
            listenerSearch_ = frame;
            listener_ = world_.findWithTag("MainCamera");
        }
        ear = listener_.get();
        if (!ear || !ear->activeInHierarchy()) return false;
    }
    position = ear->position();
    rotation = ear->rotation();
    return true;
}

void AudioSystem::endFrame(World& world) {
    // With a sound card the card's clock drives the mixer; without one, the game's frame time.
    if (!device_) mixer_->advance(world.time().deltaTime);
}

void AudioSystem::onSceneCleared(World&) {}

}  // namespace bd

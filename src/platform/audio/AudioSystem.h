#pragma once
// The world's sound: one mixer, heard through the sound card when one was opened, otherwise
// silent but still advancing with the game's frame time, so what plays (and when it ends) is
// the same with or without a sound card.
#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/core/World.h"

namespace bd {

class AudioSystem : public WorldService {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    // Tries the sound card; false (logged once) keeps the silent mixer.
    bool openDevice();
    bool hasDevice() const { return device_ != nullptr; }
    Mixer& mixer() { return *mixer_; }
    const Mixer& mixer() const { return *mixer_; }

    void endFrame(World& world) override;
    void onSceneCleared(World&) override;

private:
    std::shared_ptr<Mixer> mixer_;
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace bd

#pragma once
// The world's sound: one mixer, heard through the sound card when one was opened, otherwise
// silent but still advancing with the game's frame time, so what plays (and when it ends) is
// the same with or without a sound card. Sounds placed in the world are heard from the
// listener: the object tagged "MainCamera", which is the main camera.
#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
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
    // Where the listener is and which way it faces; false when the scene has none.
    bool listener(Vec3& position, Quat& rotation);

    void endFrame(World& world) override;
    void onSceneCleared(World&) override;

private:
    std::shared_ptr<Mixer> mixer_;
    std::unique_ptr<AudioDevice> device_;
    World& world_;
    Ref<GameObject> listener_;
    std::uint64_t listenerSearch_ = ~std::uint64_t(0);  // the frame of the last search
};

}  // namespace bd

#pragma once
// A sound emitter on an object: its clip played (looping or not) at its volume and pitch,
// and one-shots layered on top. Volume, pitch and loop changes apply to the playing clip from
// the next frame. Everything it plays stops when it is disabled or destroyed.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace bd {

class Mixer;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;

    void play();
    void playOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale = 1);
    void stop();
    // Holds everything the source plays where it is, silent, until `unPause`; what it starts
    // meanwhile waits too. A paused sound still counts as playing.
    void pause();
    void unPause();
    bool isPaused() const { return paused_; }
    // The clip or any one-shot is still sounding.
    bool isPlaying() const;
    void setClip(const std::string& name);

    static void describe(Describe<AudioSource>& d);

private:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void lateUpdate() override;
    Mixer* mixer() const;
    std::uint64_t ownerId() const;

    std::uint64_t voice_ = 0;
    float sentVolume_ = 1, sentPitch_ = 1;
    bool sentLoop_ = false;
    bool paused_ = false;
};

// Scene data names a clip of the clip library: "clip": "horn".
void readValue(const Json& v, std::shared_ptr<AudioClip>& out, ReadContext& ctx);

}  // namespace bd

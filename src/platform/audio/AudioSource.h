#pragma once
// A sound emitter on an object: its clip played (looping or not) at its volume and pitch,
// and one-shots layered on top. Volume, pitch and loop changes apply to the playing clip from
// the next frame. Everything it plays stops when it is disabled or destroyed.
// A spatial source is heard from where its object is, relative to the listener (the main
// camera): full up to `minDistance` metres, fading to silence at `maxDistance`, panned to the
// ear that faces it, and a little quieter and duller from behind; it follows its object and
// the camera every frame (a near distance below a centimetre counts as one, a far one below
// the near one as the near one; with no camera in the scene it is heard unplaced). Other
// sources (the bus's cabin, the HUD, the menus) sound the same wherever they are.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Component.h"

namespace bd {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool spatial = false;
    float minDistance = 1;
    float maxDistance = 500;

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
    // Where what it plays is heard from now: unplaced unless spatial and a listener exists.
    VoicePlacement placement() const;

    std::uint64_t voice_ = 0;
    float sentVolume_ = 1, sentPitch_ = 1;
    bool sentLoop_ = false;
    bool paused_ = false;
};

// Scene data names a clip of the clip library: "clip": "horn".
void readValue(const Json& v, std::shared_ptr<AudioClip>& out, ReadContext& ctx);

}  // namespace bd

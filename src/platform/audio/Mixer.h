#pragma once
// Mixes the playing voices into stereo output: each voice steps through its clip at its
// pitch (linear interpolation), scaled by its volume and by its place in the world (a gain
// per ear, and a low-pass that dulls a sound from behind), and the sum passes a peak limiter: when
// many loud sounds meet, the whole mix gets quieter at once, just enough to stay under the
// ceiling, and comes back up over a fraction of a second, so nothing is ever cut flat at full
// scale. A soft curve after it only catches what no sound should make (an infinite sample). The
// mixer keeps a log of the clips it started, which is how a run without a sound card still shows
// what it played. Thread-safe: the sound card's thread mixes while the game's thread starts and
// stops voices.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace bd {

struct VoiceParams {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
};

// Where a voice is heard: the gain of each ear and how much a sound from behind is dulled
// (0 clear, 1 fully). A voice that is not in the world keeps the default, and sounds exactly
// as its clip. A change glides over one mixed block, so a moving source never clicks.
struct VoicePlacement {
    float left = 1;
    float right = 1;
    float muffle = 0;
};

struct StartedClip {
    std::string clip;
    double time;  // mixer time at the start, seconds
    bool oneShot;
    float volume;
};

struct PlayingVoice {
    std::uint64_t id;
    std::string clip;
    std::uint64_t owner;
    bool oneShot;
    bool loop;
    float volume;
    float pitch;
    bool paused;
    VoicePlacement placement;
};

class Mixer {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr std::size_t kLogLimit = 4096;   // oldest entries go first
    static constexpr float kCeiling = 0.89f;         // the limiter's output peak, about -1 dB
    static constexpr float kReleaseSeconds = 0.3f;   // how fast the gain comes back up
    static constexpr float kOpenCutoffHz = 20000;    // the dulling low-pass at muffle 0+
    static constexpr float kMuffledCutoffHz = 2500;  // ... and at muffle 1

    // Returns the voice id (0 when there is nothing to play).
    std::uint64_t play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params,
                       std::uint64_t owner, bool oneShot, const VoicePlacement& placement = {});
    void setParams(std::uint64_t voice, const VoiceParams& params);
    void stop(std::uint64_t voice);
    void stopOwner(std::uint64_t owner);  // every voice of a source
    // Places every voice of a source (a source in the world moves all it plays).
    void placeOwner(std::uint64_t owner, const VoicePlacement& placement);
    // A paused voice holds its place and makes no sound until it is let go again.
    void setOwnerPaused(std::uint64_t owner, bool paused);
    bool isPlaying(std::uint64_t voice) const;
    bool ownerPlaying(std::uint64_t owner) const;

    // Fills `frames` stereo frames (interleaved left, right) at the output rate.
    void mix(float* out, std::size_t frames, int outputRate = kSampleRate);
    // Mixes and drops `seconds` of sound: a run without a sound card advances this way.
    void advance(double seconds);

    double time() const;
    std::vector<StartedClip> startedClips() const;
    void clearLog();
    std::vector<PlayingVoice> playing() const;
    float masterVolume() const;
    void setMasterVolume(float v);
    // Largest absolute output sample so far (for checks).
    float peak() const;
    // The limiter's gain now: 1 while the mix fits under the ceiling.
    float limiterGain() const;

    // The last guard's curve: identity up to the knee (above the limiter's ceiling), then
    // bending towards 1, never above.
    static float softLimit(float x);

private:
    struct Voice {
        std::uint64_t id;
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        std::uint64_t owner;
        bool oneShot;
        double position = 0;  // in clip frames
        bool paused = false;
        VoicePlacement placement;         // where it is to be heard
        VoicePlacement heard;             // where it was heard at the end of the last block
        float heardVolume = -1;           // its volume at the end of the last block (-1: new)
        float lowLeft = 0, lowRight = 0;  // the dulling low-pass's state
    };

    void mixVoice(Voice& v, float* out, std::size_t frames, int outputRate);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<StartedClip> log_;
    std::uint64_t nextId_ = 1;
    std::uint64_t framesMixed_ = 0;
    int lastRate_ = kSampleRate;
    float master_ = 1;
    float peak_ = 0;
    float limiterGain_ = 1;
};

}  // namespace bd

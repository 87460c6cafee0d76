#pragma once
// The sound card, through SDL: it pulls stereo float frames from a mixer on its own thread.
#include <memory>

namespace bd {

class Mixer;

class AudioDevice {
public:
    // Null (and one logged line) when no device can be opened, e.g. on a machine without a
    // sound card; the caller keeps the silent mixer then.
    static std::unique_ptr<AudioDevice> open(std::shared_ptr<Mixer> mixer);
    ~AudioDevice();
    int sampleRate() const { return rate_; }

private:
    AudioDevice() = default;
    static void callback(void* self, unsigned char* stream, int bytes);

    std::shared_ptr<Mixer> mixer_;
    unsigned device_ = 0;
    int rate_ = 0;
};

}  // namespace bd

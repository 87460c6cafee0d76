#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace bd {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(std::clamp(channels, 1, 2)),
      sampleRate_(std::max(1, sampleRate)),
      samples_(std::move(samples)) {
    // A stereo clip with an odd sample count loses its last half frame.
    samples_.resize(samples_.size() - samples_.size() % std::size_t(channels_));
}

}  // namespace bd

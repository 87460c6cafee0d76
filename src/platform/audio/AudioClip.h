#pragma once
// A sound in memory: float samples (interleaved when stereo) at a sample rate.
#include <memory>
#include <string>
#include <vector>

namespace bd {

class AudioClip {
public:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    std::size_t frames() const { return samples_.size() / std::size_t(channels_); }
    float length() const { return float(frames()) / float(sampleRate_); }  // seconds
    // The sample of one channel at a frame; a mono clip answers for both channels.
    float sample(std::size_t frame, int channel) const {
        return samples_[frame * channels_ + (channels_ == 1 ? 0 : channel)];
    }

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace bd

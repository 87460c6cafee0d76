#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace bd {

float Mixer::softLimit(float x) {
    constexpr float kKnee = 0.9f;
    float a = std::fabs(x);
    if (!std::isfinite(a)) return 0;
    if (a <= kKnee) return x;
    float over = (a - kKnee) / (1 - kKnee);
    float y = kKnee + (1 - kKnee) * std::tanh(over);
    return std::copysign(y, x);
}

std::uint64_t Mixer::play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params,
                          std::uint64_t owner, bool oneShot, const VoicePlacement& placement) {
    if (!clip || clip->frames() == 0) return 0;
    std::lock_guard lock(mutex_);
    // A new voice is heard where it is from its first sample, with no glide from elsewhere.
    Voice v{nextId_++, clip, params, owner, oneShot, 0, false, placement, placement};
    voices_.push_back(v);
    if (log_.size() >= kLogLimit) log_.erase(log_.begin(), log_.begin() + kLogLimit / 4);
    log_.push_back({clip->name(), double(framesMixed_) / lastRate_, oneShot, params.volume});
    return v.id;
}

void Mixer::setParams(std::uint64_t voice, const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.id == voice) v.params = params;
}

void Mixer::stop(std::uint64_t voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void Mixer::stopOwner(std::uint64_t owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.owner == owner; });
}

void Mixer::placeOwner(std::uint64_t owner, const VoicePlacement& placement) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.owner == owner) v.placement = placement;
}

void Mixer::setOwnerPaused(std::uint64_t owner, bool paused) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.owner == owner) v.paused = paused;
}

bool Mixer::isPlaying(std::uint64_t voice) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.id == voice; });
}

bool Mixer::ownerPlaying(std::uint64_t owner) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.owner == owner; });
}

void Mixer::mix(float* out, std::size_t frames, int outputRate) {
    std::lock_guard lock(mutex_);
    outputRate = std::max(1, outputRate);
    lastRate_ = outputRate;
    std::fill(out, out + frames * 2, 0.0f);
    for (Voice& v : voices_) {
        if (!v.paused) mixVoice(v, out, frames, outputRate);
    }
    // A voice at pitch 0 holds still and keeps playing; the others end with their clip.
    std::erase_if(voices_, [](const Voice& v) {
        return !v.params.loop && v.position >= double(v.clip->frames());
    });
    // The limiter: the gain drops at once to what keeps this frame's louder channel under the
    // ceiling, and recovers towards 1 with the release time while the mix allows it.
    const float release = 1 - std::exp(-1 / (kReleaseSeconds * float(outputRate)));
    for (std::size_t i = 0; i < frames; ++i) {
        float& left = out[i * 2];
        float& right = out[i * 2 + 1];
        left *= master_;
        right *= master_;
        const float level = std::max(std::fabs(left), std::fabs(right));
        const float fits = level > kCeiling && std::isfinite(level) ? kCeiling / level : 1;
        limiterGain_ = std::min(limiterGain_ + (1 - limiterGain_) * release, fits);
        left = softLimit(left * limiterGain_);
        right = softLimit(right * limiterGain_);
        peak_ = std::max({peak_, std::fabs(left), std::fabs(right)});
    }
    framesMixed_ += frames;
}

void Mixer::mixVoice(Voice& v, float* out, std::size_t frames, int outputRate) {
    const AudioClip& clip = *v.clip;
    const double length = double(clip.frames());
    const double step = std::max(0.0f, v.params.pitch) * clip.sampleRate() / double(outputRate);
    // A volume change glides over the block too, so a fading layer never steps.
    const float gain = std::max(0.0f, v.params.volume);
    const float gainFrom = v.heardVolume < 0 ? gain : v.heardVolume;
    // The ear gains glide over this block from where the voice was last heard to its place now.
    const VoicePlacement from = v.heard, to = v.placement;
    // The dulling low-pass has one pole; its cutoff falls from open to muffled on a log scale.
    // An undulled voice skips it, so a sound that is not in the world is its clip exactly.
    const float muffle = std::clamp(to.muffle, 0.0f, 1.0f);
    const float cutoff = kOpenCutoffHz * std::pow(kMuffledCutoffHz / kOpenCutoffHz, muffle);
    const float alpha =
        muffle > 0 ? 1 - std::exp(-2 * 3.14159265f * cutoff / float(outputRate)) : 1.0f;
    for (std::size_t i = 0; i < frames; ++i) {
        if (v.position >= length) {
            if (!v.params.loop) break;
            v.position = std::fmod(v.position, length);
        }
        std::size_t f0 = std::size_t(v.position);
        std::size_t f1 = f0 + 1 < clip.frames() ? f0 + 1 : (v.params.loop ? 0 : f0);
        float t = float(v.position - double(f0));
        float left = clip.sample(f0, 0) + (clip.sample(f1, 0) - clip.sample(f0, 0)) * t;
        float right = clip.sample(f0, 1) + (clip.sample(f1, 1) - clip.sample(f0, 1)) * t;
        if (alpha < 1) {
            v.lowLeft += alpha * (left - v.lowLeft);
            v.lowRight += alpha * (right - v.lowRight);
            left = v.lowLeft;
            right = v.lowRight;
        } else {
            v.lowLeft = left;  // the filter picks up from here when the voice goes behind
            v.lowRight = right;
        }
        const float along = float(i + 1) / float(frames);
        const float g = gainFrom + (gain - gainFrom) * along;
        out[i * 2] += left * g * (from.left + (to.left - from.left) * along);
        out[i * 2 + 1] += right * g * (from.right + (to.right - from.right) * along);
        v.position += step;
    }
    v.heard = to;
    v.heardVolume = gain;
}

void Mixer::advance(double seconds) {
    // Nobody listens: the voices move on as mixing would move them, without making samples.
    if (!(seconds > 0)) return;
    std::lock_guard lock(mutex_);
    const std::size_t frames = std::size_t(seconds * kSampleRate + 0.5);
    lastRate_ = kSampleRate;
    for (Voice& v : voices_) {
        v.heard = v.placement;
        v.heardVolume = std::max(0.0f, v.params.volume);
        if (v.paused) continue;
        const double length = double(v.clip->frames());
        const double step =
            std::max(0.0f, v.params.pitch) * v.clip->sampleRate() / double(kSampleRate);
        v.position += step * double(frames);
        if (v.params.loop && length > 0 && v.position >= length) {
            v.position = std::fmod(v.position, length);
        }
    }
    std::erase_if(voices_, [](const Voice& v) {
        return !v.params.loop && v.position >= double(v.clip->frames());
    });
    framesMixed_ += frames;
}

double Mixer::time() const {
    std::lock_guard lock(mutex_);
    return double(framesMixed_) / lastRate_;
}

std::vector<StartedClip> Mixer::startedClips() const {
    std::lock_guard lock(mutex_);
    return log_;
}

void Mixer::clearLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

std::vector<PlayingVoice> Mixer::playing() const {
    std::lock_guard lock(mutex_);
    std::vector<PlayingVoice> out;
    for (const Voice& v : voices_)
        out.push_back({v.id, v.clip->name(), v.owner, v.oneShot, v.params.loop, v.params.volume,
                       v.params.pitch, v.paused, v.placement});
    return out;
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void Mixer::setMasterVolume(float v) {
    std::lock_guard lock(mutex_);
    master_ = std::clamp(v, 0.0f, 1.0f);
}

float Mixer::peak() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

float Mixer::limiterGain() const {
    std::lock_guard lock(mutex_);
    return limiterGain_;
}

}  // namespace bd

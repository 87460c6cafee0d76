/*
 * Turns a component's settings into voices on the world's mixer. The main clip has a voice id of
 * its own, so its parameters can be updated while it plays; one-shots are reached only through the
 * owner id, which pausing, stopping and placing use to act on everything the source started. Each
 * frame, lateUpdate sends the mixer new placements and any changed clip settings.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/Spatializer.h"
#include "platform/core/Log.h"

namespace bd {

Mixer* AudioSource::mixer() const {
    return &world().service<AudioSystem>().mixer();
}

// Packs the handle into one number, generation in the high half: generation 2, index 5 gives
// 0x200000005. A reused index with a new generation is therefore a different owner.
std::uint64_t AudioSource::ownerId() const {
    HandleTable::Handle h = handle();
    return (std::uint64_t(h.generation) << 32) | h.index;
}

// Falls back to the default placement when the source is not spatial or there is no listener.
VoicePlacement AudioSource::placement() const {
    if (!spatial) return {};
    Vec3 ear;
    Quat facing;
    if (!world().service<AudioSystem>().listener(ear, facing)) return {};
    return Spatializer::place(ear, facing, gameObject().position(), minDistance, maxDistance);
}

// Restarts the clip: its previous voice is stopped first, even if the clip is now null, while
// one-shots play on. The values sent are remembered so lateUpdate can tell when they change.
void AudioSource::play() {
    if (!isActiveAndEnabled()) return;  // a disabled source stays silent
    Mixer* m = mixer();
    if (voice_) m->stop(voice_);
    voice_ = 0;
    if (!clip) return;
    sentVolume_ = std::clamp(volume, 0.0f, 1.0f);
    sentPitch_ = pitch;
    sentLoop_ = loop;
    voice_ = m->play(clip, {sentVolume_, sentPitch_, sentLoop_}, ownerId(), false, placement());
    // The pause flag outlives stop and play, so it is applied again to cover the new voice.
    if (paused_) m->setOwnerPaused(ownerId(), true);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    if (!shot) {
        Log::warning(Log::cat("Audio: ", gameObject().path(), " was asked to play no clip"));
        return;
    }
    // Only the source's own volume is capped at 1: volume 2 with scale 1.5 gives 1.5. A negative
    // scale gives silence. Later volume or pitch changes don't reach a one-shot, as its voice id
    // is not kept.
    float v = std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, volumeScale);
    mixer()->play(shot, {v, pitch, false}, ownerId(), true, placement());
    if (paused_) mixer()->setOwnerPaused(ownerId(), true);
}

void AudioSource::pause() {
    paused_ = true;
    if (AudioSystem* a = world().findService<AudioSystem>())
        a->mixer().setOwnerPaused(ownerId(), true);
}

void AudioSource::unPause() {
    paused_ = false;
    if (AudioSystem* a = world().findService<AudioSystem>())
        a->mixer().setOwnerPaused(ownerId(), false);
}

void AudioSource::stop() {
    // Never makes the service: a source destroyed with its world has nothing left to stop.
    if (AudioSystem* a = world().findService<AudioSystem>()) a->mixer().stopOwner(ownerId());
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = world().findService<AudioSystem>();
    return a && a->mixer().ownerPlaying(ownerId());
}

// A sounding voice keeps its old clip until the next play. An unknown name logs a warning and
// leaves the clip null.
void AudioSource::setClip(const std::string& name) {
    clip = ClipLibrary::shared().get(name);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    stop();
}
void AudioSource::onDestroy() {
    stop();
}

void AudioSource::lateUpdate() {
    // A spatial source follows its object and the camera, one-shots included.
    if (spatial && isPlaying()) mixer()->placeOwner(ownerId(), placement());
    if (!voice_) return;
    // Compared after clamping, so raising the volume from 1 to 1.5 sends nothing.
    float v = std::clamp(volume, 0.0f, 1.0f);
    if (v == sentVolume_ && pitch == sentPitch_ && loop == sentLoop_) return;
    sentVolume_ = v;
    sentPitch_ = pitch;
    sentLoop_ = loop;
    mixer()->setParams(voice_, {v, pitch, loop});
}

// An empty name clears the clip. An unknown one is reported through the read context, so this uses
// find, which does not log, rather than get.
void readValue(const Json& v, std::shared_ptr<AudioClip>& out, ReadContext& ctx) {
    std::string name;
    readValue(v, name, ctx);
    if (name.empty()) {
        out.reset();
        return;
    }
    out = ClipLibrary::shared().find(name);
    if (!out) ctx.error("no sound named \"" + name + "\"");
}

void AudioSource::describe(Describe<AudioSource>& d) {
    d.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatial", &AudioSource::spatial)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop)
        .op("pause", &AudioSource::pause)
        .op("unPause", &AudioSource::unPause)
        .op("setClip", &AudioSource::setClip);
}

}  // namespace bd

/*
 * Shares one audio source between a looping murmur and a one-shot angry crowd, with crowdAngry
 * deciding which may start. While the flag is set, neither play call does anything; the delayed
 * crowdCalmDown clears it and hands the source back to the murmur.
 */
#include "sound/BusAmbiance.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace bd {

void BusAmbiance::start() {
    output();
}

// The output on this object, else the first one on the bus above it.
AudioSource* BusAmbiance::output() {
    if (!audioSource) {
        audioSource = gameObject().getComponent<AudioSource>();
        if (!audioSource) audioSource = gameObject().getComponentInParent<AudioSource>();
    }
    return audioSource.get();
}

void BusAmbiance::playDefaultAmbiance() {
    AudioSource* src = output();
    if (crowdAngry || !src || src->isPlaying()) return;
    src->clip = defaultAmbiance;
    src->loop = true;
    src->play();
}

void BusAmbiance::playAngryCrowdAmbiance(float angryDuration) {
    // A second outburst during the first is dropped, so it neither stacks the clip nor puts off
    // the calming down.
    if (crowdAngry) return;
    crowdAngry = true;
    if (AudioSource* src = output(); src && angryCrowdAmbiance)
        src->playOneShot(angryCrowdAmbiance);
    invoke("crowdCalmDown", angryDuration);
}

void BusAmbiance::crowdCalmDown() {
    // Clearing the flag and stopping the source both come before playDefaultAmbiance, which
    // returns early on either.
    crowdAngry = false;
    if (AudioSource* src = output()) src->stop();
    playDefaultAmbiance();
}

void BusAmbiance::describe(Describe<BusAmbiance>& d) {
    d.field("defaultAmbiance", &BusAmbiance::defaultAmbiance)
        .field("angryCrowdAmbiance", &BusAmbiance::angryCrowdAmbiance)
        .field("audioSource", &BusAmbiance::audioSource)
        .field("crowdAngry", &BusAmbiance::crowdAngry)
        .op("playDefaultAmbiance", &BusAmbiance::playDefaultAmbiance)
        .op("playAngryCrowdAmbiance", &BusAmbiance::playAngryCrowdAmbiance)
        .op("crowdCalmDown", &BusAmbiance::crowdCalmDown);
}

}  // namespace bd

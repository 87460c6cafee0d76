/*
 * Adds the sound source to the component registry by name.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioSource.h"

namespace bd {

void registerAudioTypes() {
    Registry::add<AudioSource>("AudioSource");
}

}  // namespace bd

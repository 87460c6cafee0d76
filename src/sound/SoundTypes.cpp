/*
 * Registers three sound components, each under its own class name, so they can be found by name.
 */
#include "sound/SoundTypes.h"

#include "platform/core/Reflect.h"
#include "sound/BusAmbiance.h"
#include "sound/BusSounds.h"
#include "sound/SoundManager.h"

namespace bd {

void registerSoundTypes() {
    Registry::add<SoundManager>("SoundManager");
    Registry::add<BusAmbiance>("BusAmbiance");
    Registry::add<BusSounds>("BusSounds");
}

}  // namespace bd

/*
 * Forwards each menu sound to the sound manager by member pointer.
 */
#include "menus/MenuSounds.h"

#include "sound/SoundManager.h"

namespace bd {

void playClickSound() {
    SoundManager::play(&SoundManager::clickSound);
}

void playHintSound() {
    SoundManager::play(&SoundManager::hintSound);
}

}  // namespace bd

#include "menus/MenuSounds.h"

#include "sound/SoundManager.h"

namespace bd {

void playClickSound() {
    if (SoundManager::ins) SoundManager::ins->playSound(SoundManager::ins->clickSound);
}

void playHintSound() {
    if (SoundManager::ins) SoundManager::ins->playSound(SoundManager::ins->hintSound);
}

}  // namespace bd

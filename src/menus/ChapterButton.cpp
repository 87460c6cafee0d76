/*
 * Opens or locks a chapter by the saved unlock flag of its first level, and passes a click on to
 * the level-select manager, which fills its panel from this chapter's fields.
 */
#include "menus/ChapterButton.h"

#include <string>

#include "menus/LevelManager.h"
#include "menus/MenuSounds.h"
#include "platform/core/GameObject.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"

namespace bd {

void ChapterButton::init() {
    SaveStore& store = SaveStore::instance();
    unlocked_ = store.getInt("LevelUnlocked_L" + std::to_string(startLevel), 0) == 1;
    // LevelButton::init() reads the same key, so the flag has to be stored and not just assumed
    // here, or level 1 would show as locked.
    if (startLevel == 1) {
        // The first chapter, and with it level 1, is always open.
        store.setInt("LevelUnlocked_L1", 1);
        store.save();
        unlocked_ = true;
    }
    if (GameObject* disabled = gameObject().find("DisabledImage")) disabled->setActive(!unlocked_);
    Button* button = getComponent<Button>();
    // init() can run again; bound_ prevents a second listener, which would handle each click
    // twice.
    if (unlocked_ && button && !bound_) {
        Ref<ChapterButton> self = this;
        button->onClick.addListener([self] {
            if (self) self->OnChapterButtonClicked();
        });
        bound_ = true;
    }
}

void ChapterButton::OnChapterButtonClicked() {
    playClickSound();
    if (LevelManager::ins) LevelManager::ins->showLevelPanel(this);
}

void ChapterButton::describe(Describe<ChapterButton>& d) {
    d.field("startLevel", &ChapterButton::startLevel)
        .field("endLevel", &ChapterButton::endLevel)
        .field("levelName", &ChapterButton::levelName)
        .op("init", &ChapterButton::init)
        .op("OnChapterButtonClicked", &ChapterButton::OnChapterButtonClicked);
}

}  // namespace bd

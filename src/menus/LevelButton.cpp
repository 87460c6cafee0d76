/*
 * Shows one level in a panel whose buttons are reused from chapter to chapter. LevelManager calls
 * init() with the scene and the number each time it opens the panel, and the label then holds the
 * number: both the saved lock and stars and a later click are looked up through levelNumber().
 */
#include "menus/LevelButton.h"

#include <charconv>
#include <string>

#include "menus/LevelManager.h"
#include "menus/MenuSounds.h"
#include "platform/core/GameObject.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

namespace bd {

void LevelButton::init(const std::string& name, const std::string& levelIndex) {
    levelName = name;
    if (GameObject* t = gameObject().find("Text")) text = t->getComponent<Text>();
    // The label must be set before levelNumber() is called below, since that parses it.
    if (text) text->setText(levelIndex);

    GameObject* lockedImage = gameObject().find("LockedImage");
    GameObject* stars = gameObject().find("Stars");
    int level = levelNumber();
    if (SaveStore::instance().getInt("LevelUnlocked_L" + std::to_string(level), 0) == 1) {
        locked = false;
        if (lockedImage) lockedImage->setActive(false);
        if (stars) stars->setActive(true);
        showStars(level);
    } else {
        locked = true;
        if (lockedImage) lockedImage->setActive(true);
        if (stars) stars->setActive(false);
    }
}

void LevelButton::showStars(int level) {
    GameObject* stars = gameObject().find("Stars");
    if (!stars) return;
    // All three stars are cleared first, because the button may still show those of another
    // chapter's level.
    for (const char* star : {"1", "2", "3"}) {
        if (GameObject* image = stars->find(std::string(star) + "/Image")) image->setActive(false);
    }
    int n = SaveStore::instance().getInt("LevelStars_L" + std::to_string(level), 0);
    if (n < 1 || n > 3) return;  // no star, or a value no level result writes
    for (int i = 1; i <= n; ++i) {
        if (GameObject* image = stars->find(std::to_string(i) + "/Image")) image->setActive(true);
    }
}

int LevelButton::levelNumber() const {
    if (!text) return 0;
    const std::string& s = text->text;
    int n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole label must be a positive number: "12" gives 12, while "12a", "0", an empty text or
    // a number too big for an int gives 0.
    if (ec != std::errc() || end != s.data() + s.size() || n < 1) return 0;
    return n;
}

void LevelButton::OnLevelButtonClicked() {
    if (locked) return;
    int level = levelNumber();
    if (level < 1) return;  // a button without a level number plays nothing
    playClickSound();
    SaveStore& store = SaveStore::instance();
    // loadLevel() is passed only the scene's name, so the chosen level is handed over through the
    // store.
    store.setInt("CurrentLevelIndex", level);
    store.save();
    if (LevelManager::ins) LevelManager::ins->loadLevel(levelName);
}

void LevelButton::describe(Describe<LevelButton>& d) {
    d.field("text", &LevelButton::text)
        .field("locked", &LevelButton::locked)
        .field("levelName", &LevelButton::levelName)
        .op("OnLevelButtonClicked", &LevelButton::OnLevelButtonClicked);
}

}  // namespace bd

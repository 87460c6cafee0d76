/*
 * Runs the level-select screen. start() looks up the panels under the canvas and connects the
 * buttons; a chapter then calls showLevelPanel(), which sets up one button per level, and a
 * clicked level button comes back through loadLevel(). The static ins is how chapter and level
 * buttons reach this object, so they test it for null before use.
 */
#include "menus/LevelManager.h"

#include <string>

#include "menus/ChapterButton.h"
#include "menus/LevelButton.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"

namespace bd {

namespace {
constexpr int kLevelButtons = 15;

// A missing object or one without a Button is skipped, so a scene may leave out any of these
// controls.
void onClick(GameObject* obj, std::function<void()> fn) {
    if (!obj) return;
    if (Button* b = obj->getComponent<Button>()) b->onClick.addListener(std::move(fn));
}
}  // namespace

LevelManager* LevelManager::ins = nullptr;

void LevelManager::awake() {
    Application::setKeepScreenAwake(true);
    ins = this;
}

void LevelManager::onDestroy() {
    // Cleared only if it still points here: another manager may have woken and taken over ins
    // before this one is destroyed.
    if (ins == this) ins = nullptr;
}

void LevelManager::start() {
    // With a canvas present, these lookups replace whatever the scene's fields held; without one
    // the fields keep their values.
    if (GameObject* canvas = world().find("Canvas")) {
        chapterPanel = canvas->find("ChapterPanel");
        levelPanel = canvas->find("LevelPanel");
        loadingImage = canvas->find("LoadingImage");
    }
    if (loadingImage) loadingImage->setActive(false);
    if (levelPanel) levelPanel->setActive(false);
    if (chapterPanel) chapterPanel->setActive(true);

    Ref<LevelManager> self = this;
    if (levelPanel) {
        onClick(levelPanel->find("CloseButton"), [self] {
            if (self) self->closeLevelPanel();
        });
    }
    if (chapterPanel) {
        onClick(chapterPanel->find("CloseButton"), [self] {
            if (self) self->loadVehicleMenu();
        });
    }
    // Each level button gets its listener once, here. Opening a chapter changes only the button's
    // label and scene, so listeners do not pile up.
    for (int k = 1; k <= kLevelButtons; ++k) {
        GameObject* obj = levelButton(k);
        if (!obj) continue;
        Ref<LevelButton> lb = obj->getComponent<LevelButton>();
        onClick(obj, [lb] {
            if (lb) lb->OnLevelButtonClicked();
        });
    }
}

GameObject* LevelManager::levelButton(int k) const {
    if (!levelPanel) return nullptr;
    return levelPanel->find("LevelButtons/LevelButton_" + std::to_string(k));
}

void LevelManager::showLevelPanel(ChapterButton* cb) {
    if (!cb) return;
    // Everything is hidden first, so a chapter of five levels does not keep buttons from one of
    // fifteen.
    for (int k = 1; k <= kLevelButtons; ++k) {
        if (GameObject* obj = levelButton(k)) obj->setActive(false);
    }
    // The panel has fifteen buttons; a longer chapter shows its first fifteen levels.
    int k = 1;
    // k is the place in the panel and level the number shown: for a chapter from 16 to 30, button
    // 1 shows level 16 and button 15 level 30.
    for (int level = cb->startLevel; level <= cb->endLevel && k <= kLevelButtons; ++level, ++k) {
        GameObject* obj = levelButton(k);
        // A missing button leaves its level out; the levels after it keep their own places.
        if (!obj) continue;
        obj->setActive(true);
        if (LevelButton* lb = obj->getComponent<LevelButton>()) {
            lb->init(cb->levelName, std::to_string(level));
        }
    }
    // Shown last, once the buttons carry the new chapter's levels.
    if (levelPanel) levelPanel->setActive(true);
}

void LevelManager::closeLevelPanel() {
    if (levelPanel) levelPanel->setActive(false);
}

void LevelManager::loadLevel(const std::string& levelName) {
    // A chapter naming a scene the game does not have plays its level in the fallback scene;
    // with none of the two, loading would leave an empty screen: stay here.
    const SceneList& scenes = world().service<SceneManager>().list();
    std::string scene = levelName;
    if (scenes.indexOf(scene) < 0) {
        Log::warning(Log::cat("Level select: there is no scene \"", levelName,
                              "\"; the level plays in \"", fallbackLevelName, "\""));
        scene = fallbackLevelName;
    }
    if (scenes.indexOf(scene) < 0) {
        Log::error(Log::cat("Level select: there is no scene \"", scene, "\" to play"));
        return;
    }
    // Shown only after both scene checks, because the return above leaves the player on this
    // screen and the image would stay over it.
    if (loadingImage) loadingImage->setActive(true);
    SceneManager::loadScene(scene);
}

void LevelManager::loadVehicleMenu() {
    if (loadingImage) loadingImage->setActive(true);
    SceneManager::loadScene("BusSelect");
}

void LevelManager::rateGame() {
    Application::openStorePage(androidStoreUrl, iosStoreUrl);
    SaveStore& store = SaveStore::instance();
    // Records that the store page was asked for; whether the player left a rating is not known
    // here.
    store.setInt("UserRatedGame", 1);
    store.save();
}

void LevelManager::describe(Describe<LevelManager>& d) {
    d.field("chapterPanel", &LevelManager::chapterPanel)
        .field("levelPanel", &LevelManager::levelPanel)
        .field("loadingImage", &LevelManager::loadingImage)
        .field("fallbackLevelName", &LevelManager::fallbackLevelName)
        .field("androidStoreUrl", &LevelManager::androidStoreUrl)
        .field("iosStoreUrl", &LevelManager::iosStoreUrl)
        .op("closeLevelPanel", &LevelManager::closeLevelPanel)
        .op("loadLevel", &LevelManager::loadLevel)
        .op("loadVehicleMenu", &LevelManager::loadVehicleMenu)
        .op("rateGame", &LevelManager::rateGame);
}

}  // namespace bd

/*
 * Guards a scene change by checking the name against the scene list before any visible or audible
 * sign of leaving.
 */
#include "menus/MenuSceneLoader.h"

#include "menus/MenuSounds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace bd {

void MenuSceneLoader::start() {
    if (loadingImage) loadingImage->setActive(false);
}

void MenuSceneLoader::loadScene(const std::string& sceneName) {
    // A negative index means the name is not listed; returning here keeps the loading image from
    // covering a screen that is going nowhere.
    if (world().service<SceneManager>().list().indexOf(sceneName) < 0) {
        Log::error(Log::cat("Menu: there is no scene \"", sceneName, "\" to go to"));
        return;
    }
    if (loadingImage) loadingImage->setActive(true);
    playClickSound();
    SceneManager::loadScene(sceneName);
}

void MenuSceneLoader::describe(Describe<MenuSceneLoader>& d) {
    d.field("loadingImage", &MenuSceneLoader::loadingImage)
        .op("loadScene", &MenuSceneLoader::loadScene);
}

}  // namespace bd

/*
 * Runs the title screen: the loading image is hidden at the start and shown again just before the
 * vehicle menu is requested. The image is optional, and without it the scene change goes ahead all
 * the same.
 */
#include "menus/MainMenuManager.h"

#include "menus/MenuSounds.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace bd {

void MainMenuManager::start() {
    Application::setKeepScreenAwake(true);
    if (loadingImage) loadingImage->setActive(false);
}

void MainMenuManager::loadVehicleMenu() {
    if (loadingImage) loadingImage->setActive(true);
    playClickSound();
    SceneManager::loadScene("VehicleMenu");
}

void MainMenuManager::describe(Describe<MainMenuManager>& d) {
    d.field("loadingImage", &MainMenuManager::loadingImage)
        .op("loadVehicleMenu", &MainMenuManager::loadVehicleMenu);
}

}  // namespace bd

/*
 * Ties the menu component types to the names that scene data uses for them.
 */
#include "menus/MenuTypes.h"

#include "menus/BusButton.h"
#include "menus/BusShowroom.h"
#include "menus/ChapterButton.h"
#include "menus/DevelopmentOnly.h"
#include "menus/LevelButton.h"
#include "menus/LevelManager.h"
#include "menus/MainMenuManager.h"
#include "menus/MenuNavigator.h"
#include "menus/MenuSceneLoader.h"
#include "menus/VehicleMenuManager.h"
#include "platform/core/Reflect.h"

namespace bd {

// Each string is a key independent of the C++ class name: a class can be renamed freely, but
// changing its string cuts off data that still uses the old one.
void registerMenuTypes() {
    Registry::add<LevelManager>("LevelManager");
    Registry::add<ChapterButton>("ChapterButton");
    Registry::add<LevelButton>("LevelButton");
    Registry::add<MainMenuManager>("MainMenuManager");
    Registry::add<VehicleMenuManager>("VehicleMenuManager");
    Registry::add<BusButton>("BusButton");
    Registry::add<BusShowroom>("BusShowroom");
    Registry::add<MenuNavigator>("MenuNavigator");
    Registry::add<MenuSceneLoader>("MenuSceneLoader");
    Registry::add<DevelopmentOnly>("DevelopmentOnly");
}

}  // namespace bd

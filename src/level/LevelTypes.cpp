/*
 * Connects the level code to the platform: registers three components by scene-data name, gives
 * the save store its table of value ranges, and forwards the scene check to `GameManager`.
 */
#include "level/LevelTypes.h"

#include "level/FallGuard.h"
#include "level/FirstDriveHints.h"
#include "level/GameManager.h"
#include "level/SavedRanges.h"
#include "platform/core/Reflect.h"

namespace bd {

void registerLevelTypes() {
    Registry::add<GameManager>("GameManager");
    Registry::add<FallGuard>("FallGuard");
    Registry::add<FirstDriveHints>("FirstDriveHints");
    SaveStore::setRanges(SavedRanges::table());
}

void checkLevelScene(const World& world, const std::string& file, SceneProblems& problems) {
    GameManager::checkScene(world, file, problems);
}

}  // namespace bd

#include "level/LevelLaunch.h"

#include "platform/scene/SceneList.h"
#include "platform/store/SaveStore.h"

namespace bd::LevelLaunch {

std::string sceneForLevel(int level) {
    const int chapter = level < 1 ? 1 : (level - 1) / kLevelsPerChapter + 1;
    const std::string name = "City" + std::to_string(chapter);
    if (chapter == 1) return name;
    SceneProblems problems;
    const SceneList list = SceneList::read(problems);
    return list.indexOf(name) >= 0 ? name : "City1";
}

bool startsChapter(int level) {
    return level > kLevelsPerChapter && level <= kLevels && (level - 1) % kLevelsPerChapter == 0;
}

std::string apply(int level, int bus) {
    SaveStore& store = SaveStore::instance();
    if (level >= 1) {
        store.setInt("CurrentLevelIndex", level);
        store.save();
    }
    if (bus >= 0) {
        store.setInt("SelectedVehicle", bus);
        store.save();
    }
    return sceneForLevel(level);
}

}  // namespace bd::LevelLaunch

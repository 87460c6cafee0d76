/*
 * Turns a level number and a bus index into stored choices and a scene name. `refusal` checks the
 * two against the level count and the scene's bus list, while `apply` stores them unchecked, so
 * `refusal` belongs first.
 */
#include "level/LevelLaunch.h"

#include <vector>

#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneList.h"
#include "platform/store/SaveStore.h"

namespace bd::LevelLaunch {

std::string sceneForLevel(int level) {
    // Counting from level - 1 keeps a chapter's last level in it: 15 gives 14 / 15 + 1 = 1, and 16
    // gives 15 / 15 + 1 = 2.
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

int busCount() {
    SceneProblems problems;
    auto doc = JsonFile::read(SceneList::fileOf(sceneForLevel(1)), problems);
    if (!doc) return -1;
    // The GameManager may sit anywhere in the scene's objects: look through every value.
    std::vector<const nlohmann::json*> open = {doc.get()};
    // Walks the document with its own stack instead of recursion. The pointers refer into `doc`,
    // which must outlive the loop. The first match found ends the search.
    while (!open.empty()) {
        const nlohmann::json* v = open.back();
        open.pop_back();
        if (v->is_object()) {
            auto type = v->find("type");
            auto list = v->find("vehicles");
            if (type != v->end() && *type == "GameManager" && list != v->end() &&
                list->is_array()) {
                return static_cast<int>(list->size());
            }
        }
        if (v->is_structured()) {
            for (const nlohmann::json& child : *v) open.push_back(&child);
        }
    }
    return -1;
}

std::string refusal(int level, int bus) {
    if (level > kLevels) {
        return "--level expects a level from 1 to " + std::to_string(kLevels) + ", got " +
               std::to_string(level);
    }
    if (bus >= 0) {
        const int buses = busCount();
        // A count of -1 means the list could not be found, so the bus is let through instead of
        // being refused on a guess.
        if (buses >= 0 && bus >= buses) {
            return "--bus expects a bus from 0 to " + std::to_string(buses - 1) + ", got " +
                   std::to_string(bus);
        }
    }
    return {};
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

/*
 * Reads the list of scenes and translates between a scene's name, its index and its file. Faults
 * go to the caller's problems while whatever could be read is still returned, so the list may be
 * empty or partial.
 */
#include "platform/scene/SceneList.h"

#include <algorithm>

#include "platform/scene/DataPaths.h"
#include "platform/scene/JsonFile.h"

namespace bd {

SceneList SceneList::read(SceneProblems& problems) {
    SceneList list;
    std::string file = DataPaths::sceneListFile();
    auto doc = JsonFile::read(file, problems);
    if (!doc) return list;
    if (!doc->is_object() || !(*doc)["scenes"].is_array()) {
        problems.push_back({file, "scenes", "expected {\"startup\": name, \"scenes\": [names]}"});
        return list;
    }
    const auto& arr = (*doc)["scenes"];
    for (std::size_t i = 0; i < arr.size(); ++i) {
        // A bad entry is left out, so later names move down: ["A", 5, "B"] gives B the index 1.
        if (!arr[i].is_string()) {
            problems.push_back({file, "scenes[" + std::to_string(i) + "]", "expected a name"});
            continue;
        }
        list.scenes.push_back(arr[i].get<std::string>());
    }
    if (auto s = doc->find("startup"); s != doc->end() && s->is_string()) {
        list.startup = s->get<std::string>();
        // An unlisted startup is reported yet kept. Without a startup string, the first scene is
        // taken.
        if (list.indexOf(list.startup) < 0) {
            problems.push_back({file, "startup", "\"" + list.startup + "\" is not in the list"});
        }
    } else if (!list.scenes.empty()) {
        list.startup = list.scenes.front();
    }
    return list;
}

int SceneList::indexOf(const std::string& name) const {
    auto it = std::find(scenes.begin(), scenes.end(), name);
    return it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
}

std::string SceneList::fileOf(const std::string& name) {
    return DataPaths::scenesDir() + "/" + name + ".json";
}

}  // namespace bd

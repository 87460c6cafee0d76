#pragma once
// Loads scenes. A load asked for during a frame happens at the frame's end and destroys every
// object of the old scene first. A bad scene file is refused with every fault it has (file,
// JSON path, reason); the world is then left empty and the faults are kept for the game to
// show, never thrown.
//
// A scene may build on another one: {"include": "City1", "objects": [...]} builds every object
// of City1 first, then its own (a city with something added, without a copy of the city).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/SceneList.h"
#include "platform/scene/SceneProblem.h"

namespace bd {

class SceneManager : public WorldService {
public:
    explicit SceneManager(World& world);

    // Requests for the current world, carried out at the end of the frame.
    static void loadScene(const std::string& name);
    static void loadScene(int buildIndex);
    static std::string activeSceneName();
    static int activeSceneIndex();  // -1 for a scene not in the list
    static int sceneCount();

    // Loads now; false when the scene was refused (see problems()).
    bool loadNow(const std::string& name);
    // Builds a scene in a scratch world to find its faults; the current world is untouched.
    static SceneProblems check(const std::string& name);
    // Builds one template (its name under the templates folder) in a scratch world the same way.
    static SceneProblems checkTemplate(const std::string& name);
    // The name of every template file under the templates folder, sorted.
    static std::vector<std::string> templateNames();
    // A rule the game adds to the scene check: it looks at the built (never woken) scene and
    // adds the faults it finds, naming the file.
    using SceneRule =
        std::function<void(const World& world, const std::string& file, SceneProblems& problems)>;
    static void addCheckRule(SceneRule rule);

    const SceneList& list() const { return list_; }
    const SceneProblems& problems() const { return problems_; }
    const std::string& name() const { return active_; }
    bool hasPendingLoad() const { return !pending_.empty(); }

    std::function<void(const std::string&)> onLoaded;     // after a scene is built
    std::function<void(const SceneProblems&)> onRefused;  // after a scene is refused

    void endFrame(World&) override;
    int order() const override { return 100; }  // after every other service's end of frame

private:
    // Builds into `world`; true when there were no faults.
    static bool build(World& world, const std::string& name, SceneProblems& problems);
    // Builds the scene's objects, after those of the scene it includes, adding their roots.
    static void buildObjects(World& world, const std::string& name, SceneProblems& problems,
                             std::vector<GameObject*>& roots, std::vector<std::string>& including);
    void request(std::string name);

    World& world_;
    SceneList list_;
    std::string active_;
    std::string pending_;
    SceneProblems problems_;
};

}  // namespace bd

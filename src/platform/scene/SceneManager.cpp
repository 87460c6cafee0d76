/*
 * Turns a scene name into objects in a World, for play or just to collect faults. A request is
 * only a stored name; endFrame hands it to loadNow, which clears the world and calls build. build
 * runs the recursive buildObjects between beginBuild and endBuild, and destroys the roots if a
 * fault was added. The checks build in an inert scratch world instead. Success is judged by
 * comparing the size of the shared problems list before and after, so code called in between must
 * only append to it.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/scene/DataPaths.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/JsonTemplate.h"
#include "platform/scene/ObjectBuilder.h"
#include "platform/scene/TemplateLibrary.h"

namespace bd {

SceneManager::SceneManager(World& world) : world_(world) {
    SceneProblems listProblems;
    list_ = SceneList::read(listProblems);
    for (const SceneProblem& p : listProblems) Log::error(p.text());
}

void SceneManager::loadScene(const std::string& name) {
    World::current().service<SceneManager>().request(name);
}

void SceneManager::loadScene(int buildIndex) {
    SceneManager& m = World::current().service<SceneManager>();
    // With three scenes the valid indexes are 0 to 2; anything else is logged and leaves a pending
    // request as it was.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m.list_.scenes.size())) {
        Log::error(Log::cat("there is no scene with build index ", buildIndex));
        return;
    }
    m.request(m.list_.scenes[buildIndex]);
}

std::string SceneManager::activeSceneName() {
    return World::current().service<SceneManager>().active_;
}

int SceneManager::activeSceneIndex() {
    SceneManager& m = World::current().service<SceneManager>();
    return m.list_.indexOf(m.active_);
}

int SceneManager::sceneCount() {
    return static_cast<int>(World::current().service<SceneManager>().list_.scenes.size());
}

// There is one slot: a second request in the same frame replaces the first, and an empty name
// cancels it.
void SceneManager::request(std::string name) {
    pending_ = std::move(name);
}

void SceneManager::endFrame(World&) {
    if (pending_.empty()) return;
    // The name is taken out before loading, so a request made while loading, for example from
    // onLoaded, stays pending for the next endFrame.
    std::string name = std::move(pending_);
    pending_.clear();
    loadNow(name);
}

bool SceneManager::build(World& world, const std::string& name, SceneProblems& problems) {
    std::size_t before = problems.size();
    std::vector<GameObject*> roots;
    std::vector<std::string> including;
    world.beginBuild();
    buildObjects(world, name, problems, roots, including);
    bool ok = problems.size() == before;
    if (!ok) {
        // The roots of included scenes are in this list too, so one fault in any of the files
        // removes everything built.
        for (GameObject* r : roots) world.destroy(r);  // never woken; freed without a trace
    }
    world.endBuild();
    return ok;
}

void SceneManager::buildObjects(World& world, const std::string& name, SceneProblems& problems,
                                std::vector<GameObject*>& roots,
                                std::vector<std::string>& including) {
    std::string file = SceneList::fileOf(name);
    bool validName = !name.empty() && name.find('/') == std::string::npos &&
                     name.find("..") == std::string::npos;
    if (!validName) {
        problems.push_back({file, "", "\"" + name + "\" is not a scene name"});
        return;
    }
    auto doc = JsonFile::read(file, problems);
    if (!doc) return;
    if (auto inc = doc->find("include"); doc->is_object() && inc != doc->end()) {
        if (!inc->is_string()) {
            problems.push_back({file, "include", "expected the name of a scene"});
            return;
        }
        const std::string base = inc->get<std::string>();
        // The name goes in before the test, so a scene that includes itself is caught as well. If
        // A includes B and B includes A, the chain is [A, B] when B's include is looked up, and A
        // is found in it.
        including.push_back(name);
        if (std::find(including.begin(), including.end(), base) != including.end()) {
            problems.push_back(
                {file, "include", "\"" + base + "\" includes this scene again (a circle)"});
            return;
        }
        std::size_t before = problems.size();
        buildObjects(world, base, problems, roots, including);
        including.pop_back();
        // A faulty base stops this scene before its own objects are built. Each level adds its own
        // line, so the report shows the way down to the faulty file.
        if (problems.size() != before) {
            problems.push_back({file, "include", "the included scene \"" + base + "\" is refused"});
            return;
        }
    }
    // Each file has its own builder, so its faults carry its own file name. References are
    // resolved after buildScene because a path may point to an object that comes later in the
    // file. The roots are handed on even after faults, since build needs them for the clean-up.
    ObjectBuilder builder(world, file, problems);
    std::vector<GameObject*> own = builder.buildScene(*doc);
    builder.resolveReferences();
    roots.insert(roots.end(), own.begin(), own.end());
}

bool SceneManager::loadNow(const std::string& name) {
    world_.clear();
    problems_.clear();
    // Set before building, so the name is that of the new scene even when it is refused.
    active_ = name;
    world_.markSceneLoaded();
    if (!build(world_, name, problems_)) {
        for (const SceneProblem& p : problems_) Log::error(p.text());
        Log::error(Log::cat("the scene \"", name, "\" was refused"));
        world_.clear();
        if (onRefused) onRefused(problems_);
        return false;
    }
    if (onLoaded) onLoaded(name);
    return true;
}

namespace {
// A static inside a function is made on first use, so rules can be added during static
// initialisation in other files.
std::vector<SceneManager::SceneRule>& checkRules() {
    static std::vector<SceneManager::SceneRule> rules;
    return rules;
}
}  // namespace

void SceneManager::addCheckRule(SceneRule rule) {
    checkRules().push_back(std::move(rule));
}

SceneProblems SceneManager::check(const std::string& name) {
    SceneProblems problems;
    World* previous = World::currentOrNull();
    {
        World scratch;  // becomes current while it lives
        scratch.setInert(true);
        if (build(scratch, name, problems)) {
            for (const SceneRule& rule : checkRules()) {
                rule(scratch, SceneList::fileOf(name), problems);
            }
        }
        scratch.clear();
    }
    if (previous) previous->makeCurrent();
    return problems;
}

SceneProblems SceneManager::checkTemplate(const std::string& name) {
    SceneProblems problems;
    World* previous = World::currentOrNull();
    {
        World scratch;
        scratch.setInert(true);
        Template t;
        if (TemplateLibrary::instance().find(name, t, problems)) {
            // A template whose source is not a JsonTemplate is not built, and only the faults from
            // find are returned.
            if (auto* jt = dynamic_cast<const JsonTemplate*>(t.source())) {
                scratch.beginBuild();
                jt->build(scratch, nullptr, problems);
                scratch.endBuild();
            }
        }
        scratch.clear();
    }
    if (previous) previous->makeCurrent();
    return problems;
}

std::vector<std::string> SceneManager::templateNames() {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    const fs::path dir = DataPaths::templatesDir();
    // With an error code, a missing folder gives an empty list instead of an exception. A file
    // buses/CityBus.json below the folder becomes "buses/CityBus", with forward slashes on every
    // platform.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        fs::path rel = it->path().lexically_relative(dir);
        rel.replace_extension();
        names.push_back(rel.generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace bd

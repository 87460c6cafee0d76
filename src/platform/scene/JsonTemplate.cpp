/*
 * Builds a copy of the document in two steps, objects first and then the references between them,
 * and returns it only if neither step found a fault.
 */
#include "platform/scene/JsonTemplate.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ObjectBuilder.h"

namespace bd {

GameObject* JsonTemplate::build(World& world, GameObject* parent) const {
    SceneProblems problems;
    GameObject* root = build(world, parent, problems);
    for (const SceneProblem& p : problems) Log::error(p.text());
    return root;
}

GameObject* JsonTemplate::build(World& world, GameObject* parent, SceneProblems& problems) const {
    // Shared by all templates, so a detour is caught too: A holding B holding A meets A again at
    // the third call.
    static std::vector<const JsonTemplate*> building;  // refuses a template inside itself
    if (std::find(building.begin(), building.end(), this) != building.end()) {
        problems.push_back({file_, "", "the template \"" + name_ + "\" contains itself"});
        return nullptr;
    }
    building.push_back(this);
    // A list of its own, so faults the caller already had do not condemn this copy.
    SceneProblems found;
    ObjectBuilder builder(world, file_, found);
    world.beginBuild();
    GameObject* root = builder.buildObject(*doc_, parent, "");
    // Must precede `resolveReferences`, which looks up relative paths from this root.
    builder.setTemplateRoot(root);
    if (root) builder.resolveReferences();
    if (!found.empty() && root) {
        world.destroy(root);  // never woken: it goes at the end of the frame without a trace
        root = nullptr;
    }
    world.endBuild();
    building.pop_back();
    for (SceneProblem& p : found) problems.push_back(std::move(p));
    return root;
}

}  // namespace bd

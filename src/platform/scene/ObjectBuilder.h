#pragma once
// Builds scene objects from scene and template data. Each object node may carry:
//   "name", "tag", "layer" (number or name), "active", "position", "rotation" (Euler degrees),
//   "scale", "components": [{"type": "BusStop", "enabled": true, <fields>...}], "children": [...]
// or name a template: {"template": "Passenger", <the same keys as overrides>,
//   "set": {"Type.field": value, "Child/Path/Type.field": value}}.
// Keys starting with "//" are comments. Object references are paths: from the file's roots in
// a scene ("Canvas/TopPanel"), from the template's root in a template ("Body/Mirrors", "." for
// the root itself), and from the world's roots when they start with "/".
// Every fault is collected with its file and JSON path; nothing is thrown.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/SceneProblem.h"

namespace bd {

class ObjectBuilder : public ReadContext {
public:
    ObjectBuilder(World& world, std::string file, SceneProblems& problems);

    // Builds one node (and its children) under parent; `where` is the node's JSON path.
    GameObject* buildObject(const nlohmann::json& node, GameObject* parent,
                            const std::string& where);
    // Builds every node of a scene document's "objects" array as a root.
    std::vector<GameObject*> buildScene(const nlohmann::json& doc);
    // Resolves the object paths collected while building; call once everything exists.
    void resolveReferences();
    void setTemplateRoot(GameObject* root) { templateRoot_ = root; }
    bool failed() const { return problems_.size() > problemsAtStart_; }

    // ReadContext
    void pushPath(std::string segment) override { path_.push_back(std::move(segment)); }
    void popPath() override { path_.pop_back(); }
    void error(const std::string& reason) override;
    void resolveObject(const std::string& path,
                       std::function<bool(GameObject*, std::string&)> assign) override;
    bool findTemplate(const std::string& name, Template& out) override;

private:
    struct PendingRef {
        std::string path;
        std::string where;
        std::function<bool(GameObject*, std::string&)> assign;
    };

    std::string where() const;
    void applyCommon(const nlohmann::json& node, GameObject& obj, bool isInstance);
    void applyComponents(const nlohmann::json& list, GameObject& obj, bool merge);
    void readComponentFields(const nlohmann::json& entry, Component& c);
    void applySets(const nlohmann::json& sets, GameObject& root);
    // Reads one field, refusing a number outside the sizes and masses the field can mean.
    void readField(const TypeInfo& type, const FieldInfo& f, void* target,
                   const nlohmann::json& value);
    GameObject* buildInstance(const nlohmann::json& node, GameObject* parent);
    GameObject* lookup(const std::string& path) const;

    World& world_;
    std::string file_;
    SceneProblems& problems_;
    std::size_t problemsAtStart_;
    std::vector<std::string> path_;
    std::vector<PendingRef> pending_;
    std::vector<GameObject*> sceneRoots_;
    GameObject* templateRoot_ = nullptr;
};

}  // namespace bd

#pragma once
// A template: a description of an object tree that can be built again and again (a passenger
// figure, a parking layout, the bus). Scene files provide most of them; code may make one from
// a function. Building happens inside the world's build scope, so the new objects get their
// lifecycle calls only once the whole tree stands and its fields are set.
#include <functional>
#include <memory>
#include <string>

namespace bd {

class GameObject;
class World;

class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    // Builds the tree under `parent` (or as a root) and returns its root, or nullptr when the
    // template cannot be built (the reason is logged).
    virtual GameObject* build(World& world, GameObject* parent) const = 0;
};

class Template {
public:
    Template() = default;
    Template(std::string name, std::shared_ptr<const TemplateSource> source)
        : name_(std::move(name)), source_(std::move(source)) {}

    static Template fromFunction(std::string name,
                                 std::function<GameObject*(World&, GameObject* parent)> build);

    const std::string& name() const { return name_; }
    const TemplateSource* source() const { return source_.get(); }
    explicit operator bool() const { return source_ != nullptr; }

private:
    std::string name_;
    std::shared_ptr<const TemplateSource> source_;
};

}  // namespace bd

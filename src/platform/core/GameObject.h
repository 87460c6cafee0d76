#pragma once
// A scene object: name, tag, layer, its own active flag, a parent and children, a placement
// (local position, rotation and scale), and the components that give it behaviour.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/MessageArg.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

namespace bd {

class Component;
class World;

class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    ~GameObject() override;

    World& world() const { return *world_; }

    // Activation.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool isDestroyed() const { return destroyed_; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // A child path such as "TopPanel/Coins/Text", inactive objects included.
    GameObject* find(std::string_view path) const;
    bool isChildOf(const GameObject* ancestor) const;  // true for itself too
    GameObject* root();
    // Keeps the world placement unless `keepWorld` is false.
    void setParent(GameObject* newParent, bool keepWorld = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    std::string path() const;  // "Canvas/TopPanel/Coins", for messages

    // Placement.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return bd::eulerAngles(localRotation_); }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(euler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return bd::eulerAngles(rotation()); }
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEulerAngles(const Vec3& degrees) { setRotation(euler(degrees)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 right() const { return rotation() * vec3::right; }
    Vec3 up() const { return rotation() * vec3::up; }
    Vec3 forward() const { return rotation() * vec3::forward; }
    void setForward(const Vec3& f) { setRotation(lookRotation(f, vec3::up)); }

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const;

    void lookAt(const Vec3& target, const Vec3& worldUp = vec3::up);
    void lookAt(const GameObject& target, const Vec3& worldUp = vec3::up);
    // Degrees about an axis, in the object's own frame or in world space.
    void rotate(const Vec3& axis, float degrees, bool worldSpace = false);
    void rotateEuler(const Vec3& eulerDegrees, bool worldSpace = false);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void translate(const Vec3& delta, bool worldSpace = false);

    // Counts every change to this object's own placement or parent.
    std::uint32_t placementVersion() const { return placementVersion_; }
    // Changes whenever the world placement may have changed: a move or re-parenting of this
    // object or of any ancestor. Systems that mirror placements (physics, static drawing)
    // compare it from step to step.
    std::uint64_t placementStamp() const;

    // Components.
    template <class T>
    T* addComponent();
    Component* addComponent(const TypeInfo& type);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const;
    Component* getComponent(const TypeInfo& type) const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    // Named messages: calls the operation on every component of this object that has it
    // (on its children too for broadcast). Ignored where nobody answers, and on inactive objects.
    void sendMessage(std::string_view op, const MessageArg& arg = {});
    void broadcastMessage(std::string_view op, const MessageArg& arg = {});

private:
    friend class World;
    friend class Component;
    GameObject(World& world, std::string objectName);

    void markPlacementChanged();
    Component* attach(std::unique_ptr<Component> c);
    void forEachInTree(const std::function<void(GameObject&)>& fn);

    World* world_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    std::uint32_t placementVersion_ = 0;
    bool activeSelf_ = true;
    bool live_ = false;       // false while its tree is being built
    bool destroyed_ = false;  // destruction requested; it goes at the end of the frame
    bool dead_ = false;       // destroyed; freed once the destruction pass is over
};

}  // namespace bd

#include "platform/core/Component.h"

namespace bd {

template <class T>
T* GameObject::addComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    c->type_ = &TypeInfo::of<T>();
    return static_cast<T*>(attach(std::move(c)));
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_) {
        if (c->isDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->isDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (GameObject* c : children_) {
        if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (GameObject* c : children_) {
        for (T* t : c->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace bd

namespace bd {
template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}
}  // namespace bd

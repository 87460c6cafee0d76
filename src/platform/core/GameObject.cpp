/*
 * Implements the scene tree: activation, hierarchy, placement, and the components and messages of
 * an object. Only local placement is stored; world values are computed on request by walking the
 * parent links, so moving a parent needs no update of its children. World setters convert back to
 * local values and count the change, which `placementStamp` combines along the chain. The world is
 * told of activation and parent changes only once the object is live.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bd {

GameObject::GameObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(&world) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    return true;
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_ || destroyed_) return;
    // The effective state is compared rather than the own flag: switching an object under an
    // inactive parent changes the flag but notifies nobody.
    bool before = activeInHierarchy();
    activeSelf_ = active;
    bool after = activeInHierarchy();
    if (before != after && live_) world_->onActivationChanged(*this, after);
}

GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/A//B" finds the same child as "A/B". A path without any
        // name returns null, not this object.
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (GameObject* c : at->children_) {
            if (!c->destroyed_ && c->name == part) {
                // The first living match is final. If two children are called "A" and only the
                // second has a "B", "A/B" finds nothing.
                next = c;
                break;
            }
        }
        at = next;
    }
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

bool GameObject::isChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (o == ancestor) return true;
    }
    return false;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // `isChildOf` also counts the object itself, so self-parenting is refused too. A cycle would
    // keep the loops over parent links from ending.
    if (newParent && newParent->isChildOf(this)) {
        Log::error(
            Log::cat("cannot put \"", name, "\" under its own child \"", newParent->name, "\""));
        return;
    }
    // The world placement must be read before the link changes, because the same calls afterwards
    // would go through the new parent.
    Vec3 p = position();
    Quat r = rotation();
    Vec3 s = lossyScale();
    bool before = activeInHierarchy();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        // Dividing per axis undoes the parent's scale: world scale 2 under a parent of 4 gives
        // local 0.5. An axis where the parent's scale is 0 takes the world value, avoiding a
        // division by zero.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        localScale_ = Vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                           ps.z != 0 ? s.z / ps.z : s.z);
        setPositionAndRotation(p, r);
    }
    markPlacementChanged();
    if (live_) world_->onParentChanged(*this);
    bool after = activeInHierarchy();
    if (before != after && live_) world_->onActivationChanged(*this, after);
}

int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void GameObject::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts the siblings without this object. In A, B, C, moving A to 1 gives B, A, C,
    // and moving it to 99 puts it last.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

std::string GameObject::path() const {
    std::string p = name;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

void GameObject::markPlacementChanged() {
    ++placementVersion_;
}

std::uint64_t GameObject::placementStamp() const {
    // FNV-1a over the chain's objects and their counters.
    std::uint64_t h = 1469598103934665603ull;
    for (const GameObject* o = this; o; o = o->parent_) {
        // Mixing in the address as well as the counter lets a new ancestor alter the stamp even
        // when its counter equals the old one's.
        h = (h ^ reinterpret_cast<std::uintptr_t>(o)) * 1099511628211ull;
        h = (h ^ o->placementVersion_) * 1099511628211ull;
    }
    return h;
}

void GameObject::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markPlacementChanged();
}

void GameObject::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    markPlacementChanged();
}

void GameObject::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markPlacementChanged();
}

Mat4 GameObject::localToWorld() const {
    // Read right to left: a point is scaled, then rotated, then moved, and only then taken through
    // the parent's matrix.
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

Mat4 GameObject::worldToLocal() const {
    return glm::inverse(localToWorld());
}

Vec3 GameObject::position() const {
    if (!parent_) return localPosition_;
    return Vec3(parent_->localToWorld() * Vec4(localPosition_, 1));
}

Quat GameObject::rotation() const {
    Quat q = localRotation_;
    for (const GameObject* o = parent_; o; o = o->parent_) q = o->localRotation_ * q;
    return q;
}

Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* o = parent_; o; o = o->parent_) s *= o->localScale_;
    return s;
}

void GameObject::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1)) : p;
    markPlacementChanged();
}

void GameObject::setRotation(const Quat& q) {
    // Removes the parent's turn from the wanted one. With the parent at 90 degrees about an axis
    // and 120 wanted about the same axis, 30 is stored.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    markPlacementChanged();
}

void GameObject::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Vec3 GameObject::transformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1));
}

Vec3 GameObject::inverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocal() * Vec4(world, 1));
}

Vec3 GameObject::inverseTransformDirection(const Vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void GameObject::lookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 d = target - position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation stays
    // as it is.
    if (glm::dot(d, d) < 1e-12f) return;
    setRotation(lookRotation(d, worldUp));
}

void GameObject::lookAt(const GameObject& target, const Vec3& worldUp) {
    lookAt(target.position(), worldUp);
}

void GameObject::rotate(const Vec3& axis, float degrees, bool worldSpace) {
    if (worldSpace) {
        setRotation(angleAxis(degrees, axis) * rotation());
    } else {
        // Multiplying on the right turns about the object's own axes; on the left, as above, about
        // the world's.
        setLocalRotation(localRotation_ * angleAxis(degrees, axis));
    }
}

void GameObject::rotateEuler(const Vec3& eulerDegrees, bool worldSpace) {
    Quat q = euler(eulerDegrees);
    if (worldSpace) {
        setRotation(q * rotation());
    } else {
        setLocalRotation(localRotation_ * q);
    }
}

void GameObject::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = angleAxis(degrees, axis);
    // The offset from the point is turned, so the distance to it is kept, and the object then
    // turns by the same angle.
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void GameObject::translate(const Vec3& delta, bool worldSpace) {
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

Component* GameObject::addComponent(const TypeInfo& type) {
    if (!type.create) {
        Log::error(Log::cat("\"", type.name, "\" cannot be added to an object"));
        return nullptr;
    }
    auto c = type.create();
    // The type must be set before `attach`, which may wake the component immediately.
    c->type_ = &type;
    return attach(std::move(c));
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    components_.push_back(std::move(c));
    if (live_ && activeInHierarchy()) {
        world_->awakeComponent(*raw);
        // Checked after waking, since `awake` may have disabled or destroyed the component.
        if (raw->enabled_ && !raw->destroyed_) world_->enableComponent(*raw);
    }
    return raw;
}

Component* GameObject::getComponent(const TypeInfo& type) const {
    for (const auto& c : components_) {
        // Matches the exact type only, whereas the template version also accepts derived classes.
        if (!c->destroyed_ && c->type_ == &type) return c.get();
    }
    return nullptr;
}

Component* findComponentOn(GameObject* obj, bool (*isA)(Component*)) {
    if (!obj) return nullptr;
    for (const auto& c : obj->components()) {
        if (!c->isDestroyed() && isA(c.get())) return c.get();
    }
    return nullptr;
}

void GameObject::sendMessage(std::string_view op, const MessageArg& arg) {
    if (destroyed_ || !activeInHierarchy()) return;
    // Collect first: an answering operation may add or remove components.
    std::vector<Ref<Component>> targets;
    for (const auto& c : components_) {
        if (c->type_ && c->type_->findOp(op)) targets.emplace_back(c.get());
    }
    for (const Ref<Component>& t : targets) {
        // A component that an earlier operation removed is skipped, and one added meanwhile does
        // not get this message.
        if (Component* c = t.get()) c->call(op, arg);
    }
}

void GameObject::broadcastMessage(std::string_view op, const MessageArg& arg) {
    std::vector<Ref<GameObject>> tree;
    forEachInTree([&](GameObject& o) { tree.emplace_back(&o); });
    // The tree is collected first, but activity is tested when each object's turn comes, so a
    // parent's operation can deactivate a child before the message reaches it.
    for (const Ref<GameObject>& o : tree) {
        if (GameObject* g = o.get()) g->sendMessage(op, arg);
    }
}

void GameObject::forEachInTree(const std::function<void(GameObject&)>& fn) {
    fn(*this);
    // Index loop: fn may not reparent, but children may be appended by it.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->forEachInTree(fn);
}

}  // namespace bd

/*
 * Ties a component's life to its registration with the physics world and works out its world box.
 * Enabling registers the collider and disabling removes it; physics_ and proxy_ are filled in by
 * the physics world, a friend, and tell the other methods whether there is anything to update.
 * bounds works from shape() and the object's current transform, not from the engine's shape.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace bd {

Collider::~Collider() {
    // Normally gone already (onDisable); a world torn down first has detached it.
    if (physics_ && proxy_) {
        // Pairs and home are dropped before the erase, because the list owns the proxy and frees
        // it there.
        PhysicsWorldImpl& m = physics_->impl();
        m.endPairsOf(nullptr, this, false);
        m.unhomeCollider(*proxy_);
        auto& list = m.colliders;
        ColliderProxy* cp = proxy_;
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [cp](const std::unique_ptr<ColliderProxy>& p) { return p.get() == cp; }),
            list.end());
    }
}

void Collider::onEnable() {
    world().service<PhysicsWorld>().addCollider(*this);
}

void Collider::onDisable() {
    if (physics_) physics_->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (isTrigger == trigger) return;
    if (physics_ && proxy_) {
        // A collider that changes kind ends what it touched as the old kind.
        PhysicsWorld* p = physics_;
        // The flag flips between the two calls, so removal sees the old kind and adding sees the
        // new. p is kept in case removal clears physics_.
        p->removeCollider(*this);
        isTrigger = trigger;
        p->addCollider(*this);
        return;
    }
    isTrigger = trigger;
}

void Collider::refresh() {
    if (physics_) physics_->refreshCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (proxy_) {
        if (physics_) physics_->sync();
        // proxy_ is tested again in case the sync changed it.
        return proxy_ && proxy_->body ? proxy_->body->rb : nullptr;
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    const GameObject& obj = gameObject();
    if (!proxy_) return Bounds{obj.position(), Vec3(0)};
    ColliderShape s = shape();
    Vec3 scale = glm::abs(obj.lossyScale());
    glm::mat3 rot = glm::mat3_cast(obj.rotation());
    glm::mat3 absRot;
    for (int c = 0; c < 3; ++c) {
        // Absolute entries give the box around a rotated box: half extents (2, 1, 1) turned 45°
        // about z reach 0.707 * 2 + 0.707 * 1 = 2.12 along x.
        for (int r = 0; r < 3; ++r) absRot[c][r] = std::abs(rot[c][r]);
    }
    Vec3 center = obj.transformPoint(s.center);
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return Bounds{center, absRot * (s.halfExtents * scale)};
        case ColliderShape::Kind::Sphere: {
            float r = s.radius * std::max({scale.x, scale.y, scale.z});
            return Bounds{center, Vec3(r)};
        }
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(s.axis, 0, 2);
            // The radius takes the larger scale of the two axes across the capsule; for axis 1
            // those are z and x.
            float r = s.radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            Vec3 half(r);
            // A height below the diameter leaves a sphere: radius 0.5 with height 0.6 still
            // reaches 0.5, not 0.3.
            half[axis] = std::max(r, s.height * 0.5f * scale[axis]);
            return Bounds{center, absRot * half};
        }
        case ColliderShape::Kind::Mesh: {
            if (!s.vertices || s.vertices->empty()) return Bounds{obj.position(), Vec3(0)};
            Mat4 m = obj.localToWorld();
            Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
            // Every vertex is transformed, so the box fits the rotated mesh closely, at a cost
            // that grows with the vertex count.
            for (const Vec3& v : *s.vertices) {
                Vec3 p = Vec3(m * Vec4(v, 1));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            return Bounds::fromMinMax(lo, hi);
        }
    }
    return Bounds{center, Vec3(0)};
}

}  // namespace bd

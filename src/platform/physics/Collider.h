#pragma once
// The base of every collider: a shape on an object that other colliders touch, casts hit and
// triggers notice. A collider belongs to the nearest enabled Rigidbody on its object or its
// parents and moves with it; without one it is static (it still follows its object when the
// object is moved). A trigger collider does not push anything: it reports what enters and
// leaves it.
#include "platform/core/Component.h"
#include "platform/core/Bounds.h"
#include "platform/physics/ColliderShape.h"

namespace bd {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

class Collider : public Component {
public:
    bool isTrigger = false;

    ~Collider() override;

    // The world box the collider covers now; an empty box at the object when disabled.
    Bounds bounds() const;
    // The body this collider moves with, or null when it is static.
    Rigidbody* attachedRigidbody() const;
    void setTrigger(bool trigger);
    // After changing a field of an enabled collider (size, radius, mesh...), rebuilds its shape.
    void refresh();

    // The shape in the object's frame, for the physics world.
    virtual ColliderShape shape() const = 0;

    static void describe(Describe<Collider>& d) { d.field("isTrigger", &Collider::isTrigger); }

protected:
    Collider() = default;
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    PhysicsWorld* physics_ = nullptr;
    ColliderProxy* proxy_ = nullptr;
};

}  // namespace bd

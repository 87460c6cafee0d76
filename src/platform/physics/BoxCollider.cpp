/*
 * Supplies the physics world with a box; the setters call refresh, which a direct write to the
 * fields does not.
 */
#include "platform/physics/BoxCollider.h"

namespace bd {

void BoxCollider::setSize(const Vec3& s) {
    size = s;
    refresh();
}

void BoxCollider::setCenter(const Vec3& c) {
    center = c;
    refresh();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    // A negative size counts by its magnitude: -2 gives a half extent of 1.
    s.halfExtents = glm::abs(size) * 0.5f;
    return s;
}

void BoxCollider::describe(Describe<BoxCollider>& d) {
    d.base<Collider>().field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

}  // namespace bd

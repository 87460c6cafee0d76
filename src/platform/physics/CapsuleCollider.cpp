/*
 * Supplies the physics world with a capsule built from the current fields; negative radius and
 * height count by their magnitude.
 */
#include "platform/physics/CapsuleCollider.h"

#include <cmath>

namespace bd {

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = std::abs(radius);
    s.height = std::abs(height);
    // Passed on as it stands; Collider::bounds clamps it to 0..2 for its own use.
    s.axis = direction;
    return s;
}

void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
    d.base<Collider>()
        .field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

}  // namespace bd

/*
 * Turns the sphere's fields into a ColliderShape and calls refresh() when the radius is changed
 * through its setter.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace bd {

void SphereCollider::setRadius(float r) {
    radius = r;
    refresh();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    // A negative radius gives the same sphere as its positive value.
    s.radius = std::abs(radius);
    return s;
}

void SphereCollider::describe(Describe<SphereCollider>& d) {
    d.base<Collider>()
        .field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius);
}

}  // namespace bd

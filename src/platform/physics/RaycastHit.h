#pragma once
// The answer of a ray, line or box cast: where the first (or each) collider was hit.
#include "platform/core/Math.h"

namespace bd {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Vec3 point{0, 0, 0};   // world position of the hit on the collider's surface
    Vec3 normal{0, 0, 0};  // surface normal at the hit, facing the cast
    float distance = 0;    // along the cast direction, from its origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;    // the collider's body, null for a static collider
    GameObject* gameObject = nullptr;  // the collider's object
};

}  // namespace bd

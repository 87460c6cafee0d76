#pragma once
// What a component learns when its body starts touching another: the other collider, its
// object and body, where they touch and how fast they met. Always seen from the receiver's
// side: normals point from the other object towards the receiver.
#include <vector>

#include "platform/core/Math.h"

namespace bd {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vec3 point{0, 0, 0};   // world position, between the two surfaces
    Vec3 normal{0, 1, 0};  // from the other object towards the receiver
    float separation = 0;  // negative while the surfaces overlap
};

struct Collision {
    GameObject* gameObject = nullptr;  // the other collider's object
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body; null for a static collider
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity{0, 0, 0};  // the other's velocity minus the receiver's, before impact
};

}  // namespace bd

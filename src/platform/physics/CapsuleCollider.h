#pragma once
// A capsule collider: a cylinder with round ends, `height` from end to end along `direction`
// (0 x, 1 y, 2 z), `radius` around it.
#include "platform/physics/Collider.h"

namespace bd {

class CapsuleCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    ColliderShape shape() const override;

    static void describe(Describe<CapsuleCollider>& d);
};

}  // namespace bd

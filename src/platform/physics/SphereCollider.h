#pragma once
// A sphere collider of `radius` around `center`; the object's largest scale axis scales it.
#include "platform/physics/Collider.h"

namespace bd {

class SphereCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;

    void setRadius(float r);
    ColliderShape shape() const override;

    static void describe(Describe<SphereCollider>& d);
};

}  // namespace bd

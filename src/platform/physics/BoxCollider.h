#pragma once
// A box collider: `size` along the object's axes, centred on `center` in the object's frame.
#include "platform/physics/Collider.h"

namespace bd {

class BoxCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    void setSize(const Vec3& s);
    void setCenter(const Vec3& c);
    ColliderShape shape() const override;

    static void describe(Describe<BoxCollider>& d);
};

}  // namespace bd

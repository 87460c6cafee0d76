#pragma once
// The six planes of a view volume, for throwing away what a camera cannot see.
#include "platform/core/Math.h"
#include "platform/core/Bounds.h"

namespace bd {

class Frustum {
public:
    // From a projection times view matrix (clip space -w..w on each axis).
    explicit Frustum(const Mat4& viewProjection);
    bool intersects(const Bounds& b) const;

private:
    Vec4 planes_[6];
};

}  // namespace bd

#include "platform/core/Bounds.h"

namespace bd {

Bounds Bounds::transformed(const Mat4& m) const {
    // Arvo's method: the new extents are the absolute matrix applied to the old ones.
    Vec3 c = Vec3(m * Vec4(center, 1.0f));
    Vec3 e{0, 0, 0};
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) e[row] += std::abs(m[col][row]) * extents[col];
    }
    return {c, e};
}

}  // namespace bd

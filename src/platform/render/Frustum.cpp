/*
 * Takes six clip planes from a view-projection matrix and tests boxes against them, keeping a box
 * unless it lies wholly outside one plane.
 */
#include "platform/render/Frustum.h"

namespace bd {

Frustum::Frustum(const Mat4& m) {
    Vec4 row[4];
    // glm indexes by column first, so this gathers row i.
    for (int i = 0; i < 4; ++i) row[i] = Vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    planes_[0] = row[3] + row[0];
    planes_[1] = row[3] - row[0];
    planes_[2] = row[3] + row[1];
    planes_[3] = row[3] - row[1];
    planes_[4] = row[3] + row[2];
    planes_[5] = row[3] - row[2];
}

bool Frustum::intersects(const Bounds& b) const {
    for (const Vec4& p : planes_) {
        Vec3 n(p);
        // The box's reach along n. The planes are not normalised, but both sides of the test scale
        // alike.
        float r = glm::dot(glm::abs(n), b.extents);
        if (glm::dot(n, b.center) + p.w < -r) return false;
    }
    return true;
}

}  // namespace bd

#pragma once
// An axis-aligned box in world space: what a renderer or a collider covers, for culling,
// batching and the game's own checks (the size of a vehicle, the ground below a spawn point).
#include <algorithm>

#include "platform/core/Math.h"

namespace bd {

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};  // half the size

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }

    static Bounds fromMinMax(const Vec3& lo, const Vec3& hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    void encapsulate(const Bounds& other) {
        Vec3 lo = glm::min(min(), other.min());
        Vec3 hi = glm::max(max(), other.max());
        *this = fromMinMax(lo, hi);
    }
    bool contains(const Vec3& p) const {
        Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool intersects(const Bounds& o) const {
        Vec3 d = glm::abs(o.center - center);
        Vec3 e = extents + o.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    // The world box around this box after a transform (its eight corners).
    Bounds transformed(const Mat4& m) const;
};

}  // namespace bd

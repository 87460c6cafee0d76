#pragma once
// A 2D affine transform (rotation, scale, translation) for UI placement:
// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#include "platform/core/Math.h"

namespace bd {

struct UiMatrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static UiMatrix translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static UiMatrix scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Counter-clockwise with y up.
    static UiMatrix rotate(float radians);

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    UiMatrix operator*(const UiMatrix& o) const;
    // The identity when this matrix cannot be inverted (a zero scale): such an element is
    // flattened and nothing can hit it anyway.
    UiMatrix inverse(bool* ok = nullptr) const;
};

}  // namespace bd

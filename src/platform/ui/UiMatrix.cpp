/*
 * Composes and inverts the 2D transforms that place UI elements.
 */
#include "platform/ui/UiMatrix.h"

#include <cmath>

namespace bd {

UiMatrix UiMatrix::rotate(float radians) {
    float cs = std::cos(radians);
    float sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

// The right-hand matrix acts first: translate(10, 0) * scale(2, 2) takes x = 3 to 16.
UiMatrix UiMatrix::operator*(const UiMatrix& o) const {
    UiMatrix r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

UiMatrix UiMatrix::inverse(bool* ok) const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) {
        if (ok) *ok = false;
        return {};
    }
    if (ok) *ok = true;
    float inv = 1.0f / det;
    UiMatrix r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Undoes the translation with the already inverted linear part, so r.a to r.d must be set
    // first.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

}  // namespace bd

/*
 * Turns a box in an object's frame into a flat world rectangle with a top height, and derives from
 * it the lines people walk. The area is worked out from the object's transform on each call and
 * walkLines builds on it, so both follow the object's present place. Scene data names the sides as
 * strings, which readValue turns into WalkSide values.
 */
#include "platform/walkers/Pavement.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace bd {

// Height is ignored: a point far above the pavement still counts as on it.
bool PavementArea::contains(const Vec3& p, float margin) const {
    Vec3 d = p - center;
    d.y = 0;
    return std::abs(dot(d, axisX)) <= halfX + margin && std::abs(dot(d, axisZ)) <= halfZ + margin;
}

Vec3 PavementArea::at(float x, float z) const {
    Vec3 p = center + axisX * x + axisZ * z;
    p.y = top;
    return p;
}

PavementArea Pavement::area() const {
    const GameObject& o = gameObject();
    PavementArea a;
    a.center = o.transformPoint(center);
    // Transforming the middle of a side and subtracting the centre gives axis and half extent
    // together, with any scale of the object included.
    Vec3 ex = o.transformPoint(center + Vec3{size.x / 2, 0, 0}) - a.center;
    Vec3 ez = o.transformPoint(center + Vec3{0, 0, size.z / 2}) - a.center;
    ex.y = ez.y = 0;
    a.halfX = magnitude(ex);
    a.halfZ = magnitude(ez);
    // A side of almost no length keeps the default world axis, which avoids dividing by zero.
    if (a.halfX > 1e-4f) a.axisX = ex / a.halfX;
    if (a.halfZ > 1e-4f) a.axisZ = ez / a.halfZ;
    a.top = o.transformPoint(center + Vec3{0, size.y / 2, 0}).y;
    a.center.y = 0;
    return a;
}

std::vector<std::pair<Vec3, Vec3>> Pavement::walkLines() const {
    const PavementArea a = area();
    std::vector<std::pair<Vec3, Vec3>> lines;
    // A narrow pavement: one line down the middle of its long way.
    const float inset = std::max(0.0f, walkInset);
    // walkSides plays no part here. With halfX 2, halfZ 10 and inset 4, the line runs along z from
    // -8 to 8, stopping 2 m short of each end.
    if (a.halfX <= inset || a.halfZ <= inset) {
        if (a.halfX <= a.halfZ) {
            const float z = a.halfZ - std::min(inset, a.halfX);
            lines.push_back({a.at(0, -z), a.at(0, z)});
        } else {
            const float x = a.halfX - std::min(inset, a.halfZ);
            lines.push_back({a.at(-x, 0), a.at(x, 0)});
        }
        return lines;
    }
    // Both are above zero here. Neighbouring sides end at the same corner point, which lets
    // WalkGraph merge them into one node and close the loop.
    const float x = a.halfX - inset, z = a.halfZ - inset;
    for (WalkSide side : walkSides) {
        switch (side) {
            case WalkSide::PlusX:
                lines.push_back({a.at(x, -z), a.at(x, z)});
                break;
            case WalkSide::MinusX:
                lines.push_back({a.at(-x, -z), a.at(-x, z)});
                break;
            case WalkSide::PlusZ:
                lines.push_back({a.at(-x, z), a.at(x, z)});
                break;
            case WalkSide::MinusZ:
                lines.push_back({a.at(-x, -z), a.at(x, -z)});
                break;
        }
    }
    return lines;
}

void readValue(const Json& v, WalkSide& out, ReadContext& ctx) {
    static const std::pair<const char*, WalkSide> names[] = {{"+x", WalkSide::PlusX},
                                                             {"-x", WalkSide::MinusX},
                                                             {"+z", WalkSide::PlusZ},
                                                             {"-z", WalkSide::MinusZ}};
    if (v.is_string()) {
        for (const auto& [name, side] : names) {
            if (v.get<std::string>() == name) {
                out = side;
                return;
            }
        }
    }
    // A bad value is reported and leaves out as it was.
    ctx.error("expected a side of the pavement, \"+x\", \"-x\", \"+z\" or \"-z\", found " +
              v.dump());
}

void Pavement::describe(Describe<Pavement>& d) {
    d.field("center", &Pavement::center)
        .field("size", &Pavement::size)
        .field("walkInset", &Pavement::walkInset)
        .field("walkSides", &Pavement::walkSides);
}

}  // namespace bd

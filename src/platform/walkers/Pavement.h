#pragma once
// A stretch of pavement that people walk on: a box on the ground (`center` and `size` in the
// object's frame) with a walk line `walkInset` metres in from each side named in `walkSides`
// ("+x", "-x", "+z", "-z"); all four sides make a loop round the pavement. A pavement narrower
// than twice the inset has its line down the middle. The walkers join the lines of every
// pavement, and the street crossings between them, into the paths they walk.
//   {"type": "Pavement", "center": [0, 0.075, 0], "size": [1, 0.15, 1], "walkSides": ["-z"]}
#include <vector>

#include "platform/core/Component.h"

namespace bd {

enum class WalkSide { PlusX, MinusX, PlusZ, MinusZ };

// The pavement's ground in the world: a rectangle with its top height.
struct PavementArea {
    Vec3 center{0, 0, 0};
    Vec3 axisX{1, 0, 0}, axisZ{0, 0, 1};
    float halfX = 0.5f, halfZ = 0.5f;
    float top = 0;  // height of the walking surface

    bool contains(const Vec3& p, float margin) const;
    // A point `x` and `z` metres from the centre along the axes.
    Vec3 at(float x, float z) const;
};

class Pavement : public Component {
public:
    Vec3 center{0, 0.075f, 0};
    Vec3 size{1, 0.15f, 1};
    float walkInset = 4;  // m from the kerb to where people walk
    std::vector<WalkSide> walkSides{WalkSide::PlusX, WalkSide::MinusX, WalkSide::PlusZ,
                                    WalkSide::MinusZ};

    PavementArea area() const;
    // The walk lines, each from one end to the other, in the world on the walking surface.
    std::vector<std::pair<Vec3, Vec3>> walkLines() const;

    static void describe(Describe<Pavement>& d);
};

void readValue(const Json& v, WalkSide& out, ReadContext& ctx);

}  // namespace bd

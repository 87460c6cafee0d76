#pragma once
// A collider's geometry in its own object's frame (before the object's scale), the way the
// physics world reads it to build the engine shape.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace bd {

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 center{0, 0, 0};
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};           // box
    float radius = 0.5f;                          // sphere, capsule
    float height = 2;                             // capsule, end to end
    int axis = 1;                                 // capsule: 0 x, 1 y, 2 z
    const std::vector<Vec3>* vertices = nullptr;  // mesh
    const std::vector<int>* indices = nullptr;    // mesh, three per triangle
};

}  // namespace bd

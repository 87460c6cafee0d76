#pragma once
// The shapes level geometry is built from. Each is centred on its origin and sized by a full
// width (x), height (y) and depth (z): a box; a box with rounded edges; an upright cylinder;
// a sphere (an ellipsoid for unequal sizes); a flat plane at y = 0 facing up; and a wedge, a
// ramp whose slope rises toward -z and faces forward and up.
#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/render/Mesh.h"

namespace bd {

enum class PrimitiveKind { Box, RoundedBox, Cylinder, Sphere, Plane, Wedge };

std::optional<PrimitiveKind> primitiveFromName(std::string_view name);
const char* primitiveName(PrimitiveKind kind);

// Builds the mesh; `roundness` is the edge radius of a rounded box (limited to half the
// smallest size). Sizes are taken as absolute values.
Mesh buildPrimitive(PrimitiveKind kind, Vec3 size, float roundness = 0.1f);

// The shared mesh of that shape and size, built once and reused by every renderer.
std::shared_ptr<const Mesh> primitiveMesh(PrimitiveKind kind, Vec3 size, float roundness = 0.1f);

// Scene data: "box", "roundedBox", "cylinder", "sphere", "plane" or "wedge".
void readValue(const Json& v, PrimitiveKind& out, ReadContext& ctx);

}  // namespace bd

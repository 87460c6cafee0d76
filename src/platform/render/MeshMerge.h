#pragma once
// Copies a placed, coloured mesh into a bigger one in world space: how static scenery is
// merged once and small moving models are merged every frame, so many pieces cost one draw.
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace bd {

// Appends `piece` placed by `world`, with the material's colour and emission written into its
// vertices. The caller calls `out.markChanged()` once it has appended everything.
void appendMerged(Mesh& out, const Mesh& piece, const Mat4& world, const Material& material);

}  // namespace bd

/*
 * Keeps a mesh's bounds and version in step with its public vertex and index lists. The add
 * functions only append, so the bounds stay stale until `markChanged` is called after the edits.
 */
#include "platform/render/Mesh.h"

#include <atomic>
#include <limits>

namespace bd {

namespace {
std::atomic<std::uint64_t> nextMeshId{1};
}

Mesh::Mesh() : id_(nextMeshId++) {}

void Mesh::markChanged() {
    ++version_;
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from inverted extremes makes the first vertex set both corners.
    Vec3 lo(std::numeric_limits<float>::max());
    Vec3 hi(-std::numeric_limits<float>::max());
    for (const Vertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    bounds_ = Bounds::fromMinMax(lo, hi);
}

void Mesh::addTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

// Both triangles share the diagonal from a to c; with 4 vertices already present the indices are
// 4, 5, 6 and 4, 6, 7.
void Mesh::addQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    vertices.push_back(d);
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace bd

#pragma once
// Triangles on the CPU side: positions, normals, texture coordinates and a per-vertex colour
// and emission (white and none for shared primitive meshes; the material's values for the
// merged meshes of static scenery). The renderer uploads a mesh once per `id`/`version`.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Bounds.h"

namespace bd {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    std::uint8_t color[4] = {255, 255, 255, 255};
    std::uint8_t emission[4] = {0, 0, 0, 0};
};

class Mesh {
public:
    Mesh();
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // A cheaper stand-in of the same shape (fewer segments round a sphere or a cylinder, no
    // rounded edges) for copies seen only a few pixels across; null when there is none.
    std::shared_ptr<const Mesh> coarse;

    std::uint64_t id() const { return id_; }
    std::uint32_t version() const { return version_; }
    void markChanged();
    const Bounds& bounds() const { return bounds_; }
    std::size_t triangleCount() const { return indices.size() / 3; }

    // Appends a quad or a triangle (counter-clockwise seen from the front, scene handedness).
    void addTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void addQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);

private:
    std::uint64_t id_;
    std::uint32_t version_ = 1;
    Bounds bounds_;
};

}  // namespace bd

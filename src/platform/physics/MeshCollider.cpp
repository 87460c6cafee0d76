/*
 * Holds a triangle mesh, given directly or generated as a flat grid, and lends it to the physics
 * world. Both setters replace the arrays and then call refresh, so the engine shape is rebuilt
 * from complete data.
 */
#include "platform/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

namespace bd {

void MeshCollider::awake() {
    // Existing vertices win over planeSize, so the grid is generated only when there are none.
    if (vertices.empty() && planeSize.x > 0 && planeSize.y > 0) setPlane(planeSize);
}

void MeshCollider::setTriangles(std::vector<Vec3> verts, std::vector<std::uint32_t> indices) {
    vertices = std::move(verts);
    triangles.assign(indices.begin(), indices.end());
    refresh();
}

void MeshCollider::setPlane(Vec2 size, float cell) {
    planeSize = size;
    // A width of 10 with cell 1 gives 10 cells and 11 vertices per row; a width of 1000 stops at
    // 256 wider cells.
    int nx = std::clamp(static_cast<int>(std::ceil(size.x / std::max(cell, 0.1f))), 1, 256);
    int nz = std::clamp(static_cast<int>(std::ceil(size.y / std::max(cell, 0.1f))), 1, 256);
    vertices.clear();
    triangles.clear();
    for (int z = 0; z <= nz; ++z) {
        for (int x = 0; x <= nx; ++x) {
            vertices.push_back({size.x * (static_cast<float>(x) / nx - 0.5f), 0,
                                size.y * (static_cast<float>(z) / nz - 0.5f)});
        }
    }
    // Wound so the faces look up (+y).
    for (int z = 0; z < nz; ++z) {
        for (int x = 0; x < nx; ++x) {
            int a = z * (nx + 1) + x, b = a + 1, c = a + nx + 1, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    }
    refresh();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    // These point into the collider's own arrays, so they are good only while it lives, and a
    // later change to the arrays needs a refresh.
    s.vertices = &vertices;
    s.indices = &triangles;
    return s;
}

void MeshCollider::describe(Describe<MeshCollider>& d) {
    d.base<Collider>()
        .field("vertices", &MeshCollider::vertices)
        .field("triangles", &MeshCollider::triangles)
        .field("planeSize", &MeshCollider::planeSize);
}

}  // namespace bd

#pragma once
// A static triangle mesh collider for roads, kerbs and buildings: vertices in the object's
// frame and three vertex indices per triangle. It never joins a body: it is static and
// follows its object when the object is moved. Triangles with an index out of range or no
// area are skipped (and logged). `planeSize` is a shorthand for scene data: a flat ground of
// that size (x by z) on the object's plane, made of 10 m cells, used when no vertices are given.
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace bd {

class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    Vec2 planeSize{0, 0};

    void setTriangles(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    // A flat grid of `size` (x by z) centred on the object, split into cells of about `cell` m.
    void setPlane(Vec2 size, float cell = 10);
    ColliderShape shape() const override;

    static void describe(Describe<MeshCollider>& d);

protected:
    void awake() override;
};

}  // namespace bd

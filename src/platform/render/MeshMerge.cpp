#include "platform/render/MeshMerge.h"

#include <algorithm>
#include <cmath>

namespace bd {

namespace {
// Makes room for `more` elements, at least doubling the capacity when it must grow, so that
// merging many pieces one by one copies the buffer only a few times.
template <class T>
void reserveMore(std::vector<T>& v, std::size_t more) {
    const std::size_t need = v.size() + more;
    if (need > v.capacity()) v.reserve(std::max(need, v.capacity() * 2));
}

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

void appendMerged(Mesh& out, const Mesh& piece, const Mat4& w, const Material& m) {
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(w)));
    const std::uint8_t col[4] = {toByte(m.baseColor.r), toByte(m.baseColor.g),
                                 toByte(m.baseColor.b), toByte(m.baseColor.a)};
    std::uint8_t em[4] = {0, 0, 0, 0};
    if (m.emission) {
        em[0] = toByte(m.emissionColor.r);
        em[1] = toByte(m.emissionColor.g);
        em[2] = toByte(m.emissionColor.b);
    }
    // A mirrored placement turns the triangles inside out; swap their order back.
    const bool mirrored = glm::determinant(glm::mat3(w)) < 0;
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    reserveMore(out.vertices, piece.vertices.size());
    for (const Vertex& v : piece.vertices) {
        Vertex t = v;
        t.position = Vec3(w * Vec4(v.position, 1));
        Vec3 n = nm * v.normal;
        float len = glm::length(n);
        t.normal = len > 1e-12f ? n / len : Vec3(0, 1, 0);
        std::copy(col, col + 4, t.color);
        std::copy(em, em + 4, t.emission);
        out.vertices.push_back(t);
    }
    const auto& idx = piece.indices;
    reserveMore(out.indices, idx.size());
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        out.indices.push_back(base + idx[i]);
        out.indices.push_back(base + idx[mirrored ? i + 2 : i + 1]);
        out.indices.push_back(base + idx[mirrored ? i + 1 : i + 2]);
    }
}

}  // namespace bd

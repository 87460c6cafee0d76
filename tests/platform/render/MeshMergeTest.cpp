#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshMerge.h"
#include "platform/render/Primitives.h"

namespace bd {
namespace {

// Merging a crowd piece by piece must not copy the whole merged buffer for every piece: the
// buffers grow by doubling, so 2,000 pieces move the data only a few times.
TEST(MeshMerge, ManyPiecesGrowTheBuffersGeometrically) {
    const Mesh piece = buildPrimitive(PrimitiveKind::Box, Vec3(1));
    const Material plain;
    Mesh out;
    int vertexGrowths = 0, indexGrowths = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::size_t vc = out.vertices.capacity(), ic = out.indices.capacity();
        appendMerged(out, piece, glm::translate(Mat4(1), Vec3(float(i), 0, 0)), plain);
        vertexGrowths += out.vertices.capacity() != vc;
        indexGrowths += out.indices.capacity() != ic;
    }
    EXPECT_EQ(out.vertices.size(), 2000 * piece.vertices.size());
    EXPECT_EQ(out.indices.size(), 2000 * piece.indices.size());
    EXPECT_EQ(out.indices.back(), 1999 * piece.vertices.size() + piece.indices.back())
        << "the last piece's indices point at its own vertices";
    // log2(2000) is 11: a few more than that at most, never one per piece.
    EXPECT_LE(vertexGrowths, 14);
    EXPECT_LE(indexGrowths, 14);
}

}  // namespace
}  // namespace bd

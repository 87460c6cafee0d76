#include <gtest/gtest.h>

#include "platform/render/Primitives.h"

namespace bd {
namespace {

// Every triangle of every shape must wind so that its face normal points the same way as
// its vertex normals: the renderer culls back faces and a wrong winding makes a face vanish.
class PrimitiveShape : public ::testing::TestWithParam<PrimitiveKind> {};

TEST_P(PrimitiveShape, TrianglesFaceOutwardAndFitTheSize) {
    const Vec3 size(2, 3, 4);
    Mesh m = buildPrimitive(GetParam(), size, 0.4f);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-7f) continue;  // degenerate sliver at a pole
        Vec3 avg = a.normal + b.normal + c.normal;
        EXPECT_GT(glm::dot(face, avg), 0) << primitiveName(GetParam()) << " triangle " << i / 3;
    }
    Vec3 expected = GetParam() == PrimitiveKind::Plane ? Vec3(2, 0, 4) : size;
    EXPECT_NEAR(m.bounds().size().x, expected.x, 1e-3f);
    EXPECT_NEAR(m.bounds().size().y, expected.y, 1e-3f);
    EXPECT_NEAR(m.bounds().size().z, expected.z, 1e-3f);
    EXPECT_NEAR(glm::length(m.bounds().center), 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveShape,
                         ::testing::Values(PrimitiveKind::Box, PrimitiveKind::RoundedBox,
                                           PrimitiveKind::Cylinder, PrimitiveKind::Sphere,
                                           PrimitiveKind::Plane, PrimitiveKind::Wedge),
                         [](const auto& info) { return std::string(primitiveName(info.param)); });

TEST(Primitives, NamesRoundTripAndUnknownNamesAreRefused) {
    for (const char* n : {"box", "roundedBox", "cylinder", "sphere", "plane", "wedge"}) {
        auto k = primitiveFromName(n);
        ASSERT_TRUE(k) << n;
        EXPECT_STREQ(primitiveName(*k), n);
    }
    EXPECT_FALSE(primitiveFromName("Box"));
    EXPECT_FALSE(primitiveFromName(""));
}

TEST(Primitives, SharedMeshesAreReusedPerShapeAndSize) {
    auto a = primitiveMesh(PrimitiveKind::Box, {1, 2, 3});
    auto b = primitiveMesh(PrimitiveKind::Box, {1, 2, 3});
    auto c = primitiveMesh(PrimitiveKind::Box, {1, 2, 4});
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
}

TEST(Primitives, DegenerateSizesStillGiveAUsableMesh) {
    // Negative sizes are taken as their magnitude; zero sizes and an oversized rounding do
    // not produce NaN positions or normals.
    for (Vec3 s : {Vec3(0, 0, 0), Vec3(-2, 1, 1), Vec3(1, 0, 1)}) {
        Mesh m = buildPrimitive(PrimitiveKind::RoundedBox, s, 5.0f);
        for (const Vertex& v : m.vertices) {
            EXPECT_FALSE(glm::any(glm::isnan(v.position)));
            EXPECT_FALSE(glm::any(glm::isnan(v.normal)));
        }
    }
    EXPECT_NEAR(buildPrimitive(PrimitiveKind::Box, {-2, 1, 1}).bounds().size().x, 2, 1e-4f);
}

}  // namespace
}  // namespace bd

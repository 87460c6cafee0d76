// Instanced draws against merging, on the offscreen renderer: a small crowd of one shape in
// many colours, turned every way, one of them mirrored and one lit, must come out the same.
#include <cmath>
#include <cstdlib>

#include "RenderFixture.h"

namespace bd::test {
namespace {

constexpr int kW = 480, kH = 270;

class Instancing : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        shape("Ground", PrimitiveKind::Plane, {0, 0, 0}, {40, 0, 40}, {0.7f, 0.7f, 0.7f, 1}, true);
        sun(Vec3(-0.5f, -0.8f, 0.3f));
        camera({0, 9, -16}, {0, 0, 2});
        for (int i = 0; i < 40; ++i) {
            const float x = (i % 8) * 2.2f - 7.7f, z = (i / 8) * 2.2f - 3;
            MeshRenderer* r =
                shape("Limb", PrimitiveKind::RoundedBox, {x, 0.9f, z}, {0.6f, 1.8f, 0.4f},
                      {0.1f + 0.02f * i, 0.9f - 0.02f * i, 0.5f, 1});
            r->gameObject().setEulerAngles({i * 7.0f, i * 37.0f, 0});
            if (i == 9) r->gameObject().setLocalScale({-1, 1, 1});
            if (i == 20) {
                r->material->enableEmission();
                r->material->emissionColor = {0.8f, 0.3f, 0, 1};
            }
        }
    }

    static int instancedItems(const FramePlan& plan) {
        int n = 0;
        for (const ViewPlan& v : plan.views) {
            for (const DrawItem& d : v.items) n += !d.instances.empty();
        }
        return n;
    }
};

TEST_F(Instancing, InstancedDrawsGiveTheSamePixelsAsMerging) {
    render().movingBatcher().coarseBelowPixels = 0;  // every copy at full detail, as merged
    Image instanced = frame(kW, kH, nullptr, "render_instanced.png");
    EXPECT_GE(instancedItems(render().lastPlan()), 2) << "the plain copies and the mirrored one";
    int shadowInstanced = 0;
    for (const DrawItem& d : render().lastPlan().shadow.casters) {
        shadowInstanced += !d.instances.empty();
    }
    EXPECT_GE(shadowInstanced, 1) << "the copies cast their shadows instanced";

    render().movingBatcher().instanceMinimum = 1000;
    Image merged = frame(kW, kH, nullptr, "render_merged.png");
    EXPECT_EQ(instancedItems(render().lastPlan()), 0);

    ASSERT_EQ(instanced.rgba.size(), merged.rgba.size());
    int differing = 0, figure = 0;
    for (std::size_t i = 0; i < merged.rgba.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(instanced.rgba[i + c] - merged.rgba[i + c]));
        differing += d > 12;
        // The ground is grey and the sky blue; a copy's green or red channel stands out.
        figure += std::abs(merged.rgba[i] - merged.rgba[i + 1]) > 60;
    }
    EXPECT_GT(figure, kW * kH / 50) << "the copies are in the picture";
    EXPECT_LT(differing, kW * kH / 500) << "at most a few edge pixels differ";
}

}  // namespace
}  // namespace bd::test

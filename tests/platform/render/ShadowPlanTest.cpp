// The shadow map of a frame: what draws into it and what part of the world it covers. These
// run on the null backend, as a headless game plans its frames.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

namespace bd {
namespace {

// A camera 2 m above flat ground looking north (+z), a sun low in the east (30 degrees up,
// shining west) that shadows 80 m of the view.
class ShadowPlan : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* ground = world.createObject("Ground");
        auto* g = ground->addComponent<MeshRenderer>();
        g->primitive = PrimitiveKind::Plane;
        g->size = {400, 1, 400};
        g->isStatic = true;
        g->castShadows = false;

        GameObject* sun = world.createObject("Sun");
        sun->setEulerAngles({30, -90, 0});
        light = sun->addComponent<Light>();
        light->shadowDistance = 80;

        GameObject* eye = world.createObject("Camera");
        eye->tag = "MainCamera";
        eye->setPosition({0, 2, 0});
        eye->lookAt({0, 2, 1});
        cam = eye->addComponent<Camera>();
        cam->farClipPlane = 300;
    }

    RenderWorld& render() { return world.service<RenderWorld>(); }

    // A box standing on the ground with its foot at `foot`.
    GameObject* post(Vec3 foot, float height) {
        GameObject* o = world.createObject("Post");
        o->setPosition(foot + Vec3(0, height * 0.5f, 0));
        auto* r = o->addComponent<MeshRenderer>();
        r->size = {1, height, 1};
        return o;
    }

    int castersDrawn() {
        world.runFrame(1.0 / 60);
        render().drawFrame(320, 240);
        EXPECT_TRUE(render().lastPlan().shadow.enabled);
        return render().stats().shadowCasters;
    }

    World world;
    Light* light = nullptr;
    Camera* cam = nullptr;
};

TEST_F(ShadowPlan, TheSunLightsTheWayTheSceneSays) {
    // The cases below rely on this sun: it shines west and down.
    world.runFrame(1.0 / 60);
    render().drawFrame(320, 240);
    const Vec3 toSun = render().lastPlan().toSun;
    EXPECT_NEAR(toSun.x, std::cos(glm::radians(30.0f)), 1e-3f);
    EXPECT_NEAR(toSun.y, std::sin(glm::radians(30.0f)), 1e-3f);
    EXPECT_NEAR(toSun.z, 0, 1e-3f);
}

TEST_F(ShadowPlan, OnlyWhatThrowsAShadowIntoTheViewIsDrawn) {
    // The view is 23 m wide to each side at 30 m ahead; a shadow runs 1.7 m west per metre of
    // height.
    struct Case {
        Vec3 foot;
        float height;
        bool drawn;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 20}, 1, true, "in the view"},
        {{0, 0, -20}, 1, false, "far behind the camera"},
        {{20, 0, 10}, 1, false, "beside the view, with a short shadow falling short of it"},
        {{32, 0, 30}, 20, true, "beside the view, tall, its shadow reaching into it"},
        {{-32, 0, 30}, 20, false, "beside the view on the far side, its shadow falling away"},
        {{0, 0, 120}, 1, false, "beyond the shadow distance"},
    };
    for (const Case& c : cases) {
        GameObject* o = post(c.foot, c.height);
        EXPECT_EQ(castersDrawn(), c.drawn ? 1 : 0) << c.what;
        world.destroy(o);
        world.runFrame(1.0 / 60);
    }
}

TEST_F(ShadowPlan, TheMapCoversTheGroundInViewUpToTheShadowDistance) {
    post({0, 0, 20}, 3);
    castersDrawn();
    const Mat4 light = render().lastPlan().shadow.lightViewProjection;
    // Points on the ground across the view, out to 80 m (the view's half-width there is 61 m).
    const float halfWidth = std::tan(glm::radians(30.0f)) * (320.0f / 240.0f);
    for (float z : {1.0f, 20.0f, 50.0f, 79.0f}) {
        for (float side : {-0.98f, 0.0f, 0.98f}) {
            const Vec3 p(side * halfWidth * z, 0, z);
            const Vec4 clip = light * Vec4(p, 1);
            EXPECT_LE(std::abs(clip.x), 1.0f) << "ground at " << p.x << ", " << p.z;
            EXPECT_LE(std::abs(clip.y), 1.0f) << "ground at " << p.x << ", " << p.z;
            EXPECT_LE(std::abs(clip.z), 1.0f) << "ground at " << p.x << ", " << p.z;
        }
    }
    // The post's top is in the map's depth range too, toward the sun.
    const Vec4 top = light * Vec4(0.5f, 3, 20, 1);
    EXPECT_LE(std::abs(top.z), 1.0f);
}

TEST_F(ShadowPlan, TheMapKeepsItsTexelsStillWhileTheCameraMovesALittle) {
    // Shadow edges crawl when the map's texels slide with the camera: the map moves in whole
    // texels and keeps its size.
    post({0, 0, 20}, 3);
    castersDrawn();
    const Mat4 a = render().lastPlan().shadow.lightViewProjection;
    cam->gameObject().setPosition({0.013f, 2, 0.021f});
    castersDrawn();
    const Mat4 b = render().lastPlan().shadow.lightViewProjection;
    const int size = render().lastPlan().shadow.size;
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_FLOAT_EQ(a[axis][axis], b[axis][axis]) << "the map changed its size";
        const float texels = (b[3][axis] - a[3][axis]) * float(size) * 0.5f;
        EXPECT_NEAR(texels, std::round(texels), 1e-2f) << "axis " << axis;
    }
}

}  // namespace
}  // namespace bd

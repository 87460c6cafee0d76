// Frame planning without a GPU: culling, layers, static batching, sort order, main camera.
// These run on the null backend, as a headless game does.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderWorld.h"

namespace bd {
namespace {

// Builds small worlds and checks the plan the renderer makes for a frame: which meshes each view
// draws, in what order, how they are merged or instanced, and what the shadow pass takes. Tests
// fill the world through box() and camera(), then call draw(), which steps the world first and
// plans second, so that changes made just before it show in the same plan. The view it returns
// refers into the render world's last plan, so it is read before the next draw. Where a mesh has
// to be compared across frames, a shared pointer to it is kept instead.
class Planning : public ::testing::Test {
protected:
    RenderWorld& render() { return world.service<RenderWorld>(); }

    // The size is left at its default of one metre a side, so a box at y 5 reaches up to 5.5.
    // Boxes of equal size share a mesh and may be instanced, so tests about merging give theirs
    // different sizes.
    MeshRenderer* box(Vec3 position, bool isStatic = false, int layer = 0) {
        GameObject* o = world.createObject("Box");
        o->setPosition(position);
        o->layer = layer;
        auto* r = o->addComponent<MeshRenderer>();
        r->isStatic = isStatic;
        return r;
    }

    // The object is left untagged. Tests that need a particular main camera set the tag
    // themselves.
    Camera* camera(Vec3 position, Vec3 target) {
        GameObject* o = world.createObject("Camera");
        o->setPosition(position);
        o->lookAt(target);
        return o->addComponent<Camera>();
    }

    // Adds up mesh triangles per item and ignores the instance list, so an instanced item counts
    // as a single copy. A box adds 12, whether it is drawn alone or merged with others.
    static std::size_t trianglesOf(const ViewPlan& v) {
        std::size_t n = 0;
        for (const DrawItem& d : v.items) n += d.mesh->triangleCount();
        return n;
    }

    // With several cameras this returns the last view planned. Tests that compare views read
    // lastPlan() after calling it.
    const ViewPlan& draw() {
        world.runFrame(1.0 / 60);
        render().drawFrame(320, 240);
        EXPECT_FALSE(render().lastPlan().views.empty());
        return render().lastPlan().views.back();
    }

    World world;
};

TEST_F(Planning, CameraDrawsOnlyWhatIsInsideItsViewAndRange) {
    Camera* cam = camera({0, 0, 0}, {0, 0, 1});
    cam->farClipPlane = 50;
    struct Case {
        Vec3 where;
        bool drawn;
        const char* what;
    };
    // At 10 m deep, a 60 degree view of 320 by 240 reaches 10 * 0.577 * 1.333, about 7.7 m, to
    // either side, so x 40 is well outside. The box at z 49 spans 48.5 to 49.5 and stays within
    // the far plane at 50, while the one at z 60 starts at 59.5.
    const Case cases[] = {
        {{0, 0, 10}, true, "ahead"},
        {{0, 0, -10}, false, "behind"},
        {{40, 0, 10}, false, "far to the side"},
        {{0, 0, 49}, true, "just inside the far plane"},
        {{0, 0, 60}, false, "beyond the far plane"},
    };
    for (const Case& c : cases) {
        MeshRenderer* r = box(c.where);
        const ViewPlan& v = draw();
        EXPECT_EQ(v.items.size(), c.drawn ? 1u : 0u) << c.what;
        // The expected counts of 0 or 1 hold only with a single box in the world, so this one is
        // removed and the world stepped before the next case adds its own.
        world.destroy(&r->gameObject());
        world.runFrame(1.0 / 60);
    }
}

TEST_F(Planning, DisabledRenderersAndMaskedLayersAreNotDrawn) {
    Camera* cam = camera({0, 0, 0}, {0, 0, 1});
    MeshRenderer* a = box({0, 0, 5});
    box({1, 0, 5}, false, 3);
    // Triangles are counted rather than items because the two boxes may share a draw: 24 for both,
    // then 12 once one is masked.
    EXPECT_EQ(trianglesOf(draw()), 24u);
    // Clears bit 3 alone, which leaves the box on layer 0 visible and hides the one on layer 3.
    cam->cullingMask = ~(1 << 3);
    EXPECT_EQ(trianglesOf(draw()), 12u);
    a->setEnabled(false);
    EXPECT_EQ(trianglesOf(draw()), 0u);
    a->setEnabled(true);
    // The renderer is enabled again first, so this shows that an inactive object hides its
    // renderer even when the component itself is on.
    a->gameObject().setActive(false);
    EXPECT_EQ(trianglesOf(draw()), 0u);
}

TEST_F(Planning, SmallMovingModelsShareADrawPerFrame) {
    camera({10, 10, -40}, {10, 0, 0});
    std::vector<MeshRenderer*> cars;
    // Each of its own size, so no two share a mesh (those would be drawn instanced).
    for (int i = 0; i < 20; ++i) {
        // The centres run from x 1 to 29.5, close enough for one merge area. The sizes go from 1
        // to 1.19 in steps of 0.01.
        cars.push_back(box({i * 1.5f + 1, 0, 0}));
        cars.back()->size = Vec3(1 + i * 0.01f);
    }
    const ViewPlan& v = draw();
    ASSERT_EQ(v.items.size(), 1u) << "one area, one merged draw";
    EXPECT_EQ(trianglesOf(v), 20u * 12u);

    // Switched every frame, and seen the same frame: the merged mesh is made afresh.
    cars[3]->material->enableEmission();
    cars[3]->material->emissionColor = {1, 0, 0, 1};
    int lit = 0;
    // Merging writes the material's emission into the vertices as bytes, so a red of 1 reads as
    // 255. A box has 6 faces with 4 vertices each, which gives 24.
    for (const Vertex& vx : draw().items[0].mesh->vertices) lit += vx.emission[0] == 255;
    EXPECT_EQ(lit, 24) << "the 24 corners of one box";

    cars[5]->gameObject().setPosition({1, 7, 0});
    // Car 5 has size 1 + 5 * 0.01 = 1.05, so its top is half of that above its new centre: 7.525.
    EXPECT_NEAR(draw().items[0].mesh->bounds().max().y, 7 + 0.5f * 1.05f, 1e-4f);

    // The limit is the largest vertex count a mesh may have and still be merged. At 0 no box
    // qualifies, and the 20 different sizes also rule out instancing.
    render().movingBatcher().mergeVertexLimit = 0;
    EXPECT_EQ(draw().items.size(), 20u) << "nothing small enough: one draw each";
}

TEST_F(Planning, MovingModelsThatStandStillAreNotMergedAgain) {
    camera({10, 10, -40}, {10, 0, 0});
    MeshRenderer* a = box({2, 0, 0});
    box({4, 0, 0})->size = Vec3(1.5f);
    // Holding the pointer keeps the mesh alive and lets later frames be compared by identity. A
    // new merge refills this same object, which is why its version can be read through the pointer
    // after a piece has moved.
    const std::shared_ptr<const Mesh> first = draw().items.at(0).mesh;
    const std::uint32_t version = first->version();
    const int rebuilds = render().movingBatcher().rebuildCount();
    for (int i = 0; i < 3; ++i) {
        const ViewPlan& v = draw();
        ASSERT_EQ(v.items.size(), 1u);
        EXPECT_EQ(v.items[0].mesh, first) << "the same mesh, kept";
    }
    EXPECT_EQ(first->version(), version) << "unchanged, so it is not uploaded again";
    EXPECT_EQ(render().movingBatcher().rebuildCount(), rebuilds);

    // Both boxes belong to one batch, so moving one of them costs exactly one rebuild.
    a->gameObject().setPosition({2, 0, 3});
    draw();
    EXPECT_NE(first->version(), version) << "a piece moved: merged again";
    EXPECT_EQ(render().movingBatcher().rebuildCount(), rebuilds + 1);
}

TEST_F(Planning, EveryViewDrawsTheMovingModelsMergedOnceThisFrame) {
    world.createObject("Sun")->addComponent<Light>();
    Camera* main = camera({10, 10, -40}, {10, 0, 0});
    main->gameObject().tag = "MainCamera";
    // The target is 0.1 off the point straight below, so the view direction is not parallel to the
    // up axis, where lookAt would have no defined roll.
    camera({10, 40, 0}, {10, 0, 0.1f})->depth = 1;  // a second view from above
    for (int i = 0; i < 10; ++i) box({i * 2.0f + 1, 0, 0})->size = Vec3(1 + i * 0.01f);
    box({500, 0, 500})->size = Vec3(2);  // far outside both views, in an area of its own
    draw();
    const FramePlan& plan = render().lastPlan();
    ASSERT_EQ(plan.views.size(), 2u);
    ASSERT_EQ(plan.views[0].items.size(), 1u) << "the far box's area is culled";
    ASSERT_EQ(plan.views[1].items.size(), 1u);
    EXPECT_EQ(plan.views[0].items[0].mesh, plan.views[1].items[0].mesh) << "one merge, shared";
    ASSERT_TRUE(plan.shadow.enabled);
    bool shadowShares = false;
    // The shadow pass may list further casters, such as the distant box, so the shared mesh is
    // searched for rather than expected at a fixed place.
    for (const DrawItem& d : plan.shadow.casters)
        shadowShares |= d.mesh == plan.views[0].items[0].mesh;
    EXPECT_TRUE(shadowShares) << "the shadow pass draws the same merged mesh";
    // The distant box still gets a batch although neither view draws it: merging is done once for
    // the whole frame, and culling then picks among the batches for each view.
    EXPECT_EQ(render().movingBatcher().batches().size(), 2u);
}

TEST_F(Planning, ManyCopiesOfOneMeshAreDrawnInstancedInEveryView) {
    world.createObject("Sun")->addComponent<Light>();
    Camera* main = camera({0, 10, -40}, {0, 0, 0});
    main->gameObject().tag = "MainCamera";
    // 200 figures' worth of one limb in a row along x, 80 m long, half of it behind the
    // camera's left edge; a few on a layer the camera does not draw; one lit red.
    std::vector<MeshRenderer*> limbs;
    for (int i = 0; i < 200; ++i) {
        limbs.push_back(box({i * 0.4f - 60, 0, 0}, false, i < 5 ? 3 : 0));
        limbs.back()->size = {0.1f, 0.6f, 0.1f};
    }
    // Copy 150 stands at x = 150 * 0.4 - 60 = 0, in the middle of the view, so it is sure to be
    // among the instances drawn.
    limbs[150]->material->baseColor = {1, 0, 0, 1};
    main->cullingMask = ~(1 << 3);
    const ViewPlan& v = draw();
    ASSERT_EQ(v.items.size(), 1u) << "one instanced draw for all the copies in view";
    const DrawItem& d = v.items[0];
    // The row is about 41 m from the camera, where the view reaches about 32 m to either side.
    // Copies from x -32 to 19.6 are therefore in sight, roughly 130 of the 200, and the loose
    // limits leave room for how the edge is judged.
    EXPECT_GT(d.instances.size(), 40u);
    EXPECT_LT(d.instances.size(), 190u) << "the copies outside the view are left out";
    EXPECT_EQ(d.mesh->triangleCount(), 12u) << "the shared mesh, not a merged one";
    int red = 0;
    for (const Instance& in : d.instances) {
        EXPECT_GT(in.model[3][0], -58.5f) << "the masked layer's copies are not drawn";
        // The tint travels with the instance and not with the mesh, so a copy of another colour
        // does not split the draw.
        red += in.color[0] == 255 && in.color[1] == 0;
    }
    EXPECT_EQ(red, 1) << "each copy keeps its own colour";

    const FramePlan& plan = render().lastPlan();
    ASSERT_TRUE(plan.shadow.enabled);
    std::size_t shadowCopies = 0;
    for (const DrawItem& c : plan.shadow.casters) shadowCopies += c.instances.size();
    EXPECT_GT(shadowCopies, 0u) << "the shadow pass draws them instanced too";
    // The instance count covers the view and the shadow pass together, so a limb seen by both is
    // counted twice.
    EXPECT_EQ(render().stats().instances, static_cast<int>(d.instances.size() + shadowCopies));
    EXPECT_EQ(render().stats().drawCalls, plan.drawCalls());

    // Fewer copies than the minimum are merged instead.
    render().movingBatcher().instanceMinimum = 1000;
    const ViewPlan& merged = draw();
    ASSERT_EQ(merged.items.size(), 2u) << "the two areas of 32 m the view sees";
    for (const DrawItem& m : merged.items) EXPECT_TRUE(m.instances.empty());
}

TEST_F(Planning, CopiesSeenSmallAreDrawnCoarseAndSpecksNotAtAll) {
    // Heads of a crowd along the view, from 3 m to 300 m away; the view is 240 pixels high.
    camera({0, 1, -3}, {0, 1, 0});
    std::vector<MeshRenderer*> heads;
    for (int i = 0; i < 100; ++i) {
        heads.push_back(box({0, 1, i * 3.0f}));
        heads.back()->primitive = PrimitiveKind::Sphere;
        heads.back()->size = Vec3(0.25f);
    }
    const ViewPlan& v = draw();
    // Meshes are shared per shape and size, so asking for the same sphere again gives the very
    // mesh the renderers use, and items can be told apart by comparing pointers.
    const std::shared_ptr<const Mesh> fine = primitiveMesh(PrimitiveKind::Sphere, Vec3(0.25f));
    ASSERT_TRUE(fine->coarse);
    EXPECT_LT(fine->coarse->triangleCount(), fine->triangleCount() / 3);
    std::size_t near = 0, far = 0;
    float nearest = 1e9f, farthest = 0, nearestCoarse = 1e9f, farthestFine = 0;
    for (const DrawItem& d : v.items) {
        for (const Instance& in : d.instances) {
            // The camera stands at z -3, so adding 3 turns a head's world z into its distance
            // along the view. The heads come out at 3, 6, 9 and so on up to 300.
            const float z = in.model[3][2] + 3;
            if (d.mesh == fine) {
                ++near;
                farthestFine = std::max(farthestFine, z);
            } else {
                EXPECT_EQ(d.mesh, fine->coarse);
                ++far;
                nearestCoarse = std::min(nearestCoarse, z);
            }
            nearest = std::min(nearest, z);
            farthest = std::max(farthest, z);
        }
    }
    // The box round a ball is 0.43 m across; 240 pixels high at 60 degrees is 208 pixels per
    // metre one metre away: 24 pixels at 3.75 m, one pixel at 90 m.
    EXPECT_EQ(near, 1u) << "only the head 3 m away at full detail";
    EXPECT_GT(far, 20u);
    EXPECT_LT(farthestFine, nearestCoarse) << "near ones fine, far ones coarse";
    EXPECT_GT(farthest, 80.0f);
    EXPECT_LT(farthest, 90.0f) << "beyond a pixel across, left out";
    EXPECT_NEAR(nearest, 3.0f, 0.01f);
}

TEST_F(Planning, StaticSceneryIsMergedIntoFewDraws) {
    camera({0, 50, -150}, {0, 0, 0});
    // 400 static boxes over a 100 m square: at most four cells of merged meshes.
    for (int i = 0; i < 400; ++i) box({(i % 20) * 5.0f - 48, 0, (i / 20) * 5.0f - 48}, true);
    const ViewPlan& v = draw();
    EXPECT_LE(v.items.size(), 4u);
    EXPECT_GE(v.items.size(), 1u);
    std::size_t triangles = 0;
    for (const DrawItem& d : v.items) triangles += d.mesh->triangleCount();
    // The total of 4800 catches a lost box as well as one merged twice. It also needs the whole
    // square to be in view, since a culled batch would be missing from the sum.
    EXPECT_EQ(triangles, 400u * 12u) << "every box is in a batch, once";
}

TEST_F(Planning, MovingOrRemovingStaticSceneryRebuildsItsBatch) {
    camera({0, 10, -30}, {0, 0, 0});
    MeshRenderer* a = box({0, 0, 0}, true);
    box({3, 0, 0}, true);
    draw();
    // Taken after the first draw, which builds the batch, so the count that follows shows only
    // what the second draw did.
    const int before = render().staticBatcher().rebuildCount();
    draw();
    EXPECT_EQ(render().staticBatcher().rebuildCount(), before)
        << "nothing changed, nothing rebuilt";

    a->gameObject().setPosition({0, 5, 0});
    const ViewPlan& moved = draw();
    ASSERT_EQ(moved.items.size(), 1u);
    EXPECT_NEAR(moved.items[0].mesh->bounds().max().y, 5.5f, 1e-4f)
        << "the batch has the new place";

    // One box is left, so the batch must shrink to its 12 triangles and keep nothing of the
    // removed one.
    world.destroy(&a->gameObject());
    world.runFrame(1.0 / 60);
    const ViewPlan& removed = draw();
    ASSERT_EQ(removed.items.size(), 1u);
    EXPECT_EQ(removed.items[0].mesh->triangleCount(), 12u);
}

TEST_F(Planning, MovingAParentOfStaticSceneryIsNoticed) {
    camera({0, 10, -30}, {0, 0, 0});
    GameObject* block = world.createObject("Block");
    MeshRenderer* r = box({0, 0, 0}, true);
    // The box joins its parent before the first draw, so the batch is built with the parent at the
    // origin. Afterwards only the parent moves: the box's local position stays as it was, and the
    // change has to be found through its world transform.
    r->gameObject().setParent(block);
    draw();
    block->setPosition({0, 3, 0});
    const ViewPlan& v = draw();
    ASSERT_EQ(v.items.size(), 1u);
    EXPECT_NEAR(v.items[0].mesh->bounds().center.y, 3, 1e-4f);
}

TEST_F(Planning, TransparentSurfacesDrawAfterOpaqueOnesFarToNear) {
    Camera* cam = camera({0, 0, 0}, {0, 0, 1});
    MeshRenderer* nearGlass = box({0, 0, 4});
    MeshRenderer* farGlass = box({0, 0, 12});
    MeshRenderer* wall = box({0, 0, 20});
    for (MeshRenderer* g : {nearGlass, farGlass}) g->material->transparent = true;
    const ViewPlan& v = draw();
    ASSERT_EQ(v.items.size(), 3u);
    EXPECT_FALSE(v.items[0].transparent) << "the opaque wall first";
    // The fourth column of the model matrix is the translation, so it tells which pane an item
    // belongs to.
    EXPECT_NEAR(v.items[1].model[3].z, 12, 1e-4f) << "then the far glass";
    EXPECT_NEAR(v.items[2].model[3].z, 4, 1e-4f) << "the near glass last";
    (void)wall;

    // A glass pane off to the side but shallower along the view: distance order and depth
    // order disagree, and the camera's sort mode decides.
    farGlass->gameObject().setPosition({5, 0, 7});   // 8.6 m away, 7 m deep
    nearGlass->gameObject().setPosition({0, 0, 8});  // 8 m away, 8 m deep
    // By distance the pane at x 5 is farther, 8.6 against 8, and draws first. By depth the order
    // turns round, 8 against 7, and the pane at z 8 comes first.
    cam->transparencySortMode = TransparencySortMode::Perspective;
    const ViewPlan& byDistance = draw();
    EXPECT_NEAR(byDistance.items[1].model[3].x, 5, 1e-4f);
    cam->transparencySortMode = TransparencySortMode::Orthographic;
    const ViewPlan& byDepth = draw();
    EXPECT_NEAR(byDepth.items[1].model[3].z, 8, 1e-4f);
}

TEST_F(Planning, MainCameraIsTheTaggedOneOrElseTheFirstScreenCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* map = camera({0, 50, 0}, {0, 0, 0});
    map->targetTexture = Texture::renderTarget(64, 64);
    EXPECT_EQ(Camera::main(), nullptr) << "a render-texture camera is not the screen's";
    Camera* first = camera({0, 0, 0}, {0, 0, 1});
    Camera* tagged = camera({0, 0, 0}, {0, 0, 1});
    // Neither candidate is tagged yet, so the one created earlier wins. The tag then outranks
    // creation order, and disabling the tagged camera brings the earlier one back.
    EXPECT_EQ(Camera::main(), first);
    tagged->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), tagged);
    tagged->setEnabled(false);
    EXPECT_EQ(Camera::main(), first);
}

TEST_F(Planning, BoundsCoverEveryPartInTheWorld) {
    MeshRenderer* r = box({10, 0, 0});
    // Parts replace the renderer's own shape instead of adding to it: the default box would reach
    // down to y -0.5, but the lowest point expected below is 0. A part is turned before the
    // object's scale applies, so the cylinder lies along x first and is then stretched to 8 m.
    r->parts = {{PrimitiveKind::Box, {2, 2, 2}, 0.1f, {0, 1, 0}, {0, 0, 0}, nullptr},
                {PrimitiveKind::Cylinder, {1, 4, 1}, 0.1f, {3, 2, 0}, {0, 0, 90}, nullptr}};
    r->gameObject().setLocalScale({2, 1, 1});
    Bounds b = r->bounds();
    // Box: x 8..12, y 0..2. Cylinder lying along x, 4 long, scaled 2x in x: centre x 16,
    // reaching 12..20; y 1.5..2.5.
    EXPECT_NEAR(b.min().x, 8, 1e-3f);
    EXPECT_NEAR(b.max().x, 20, 1e-3f);
    EXPECT_NEAR(b.min().y, 0, 1e-3f);
    EXPECT_NEAR(b.max().y, 2.5f, 1e-3f);
}

TEST_F(Planning, ZeroSizedScreenDrawsNothing) {
    camera({0, 0, 0}, {0, 0, 1});
    box({0, 0, 5});
    world.runFrame(1.0 / 60);
    // drawFrame is called directly because draw() expects at least one view.
    render().drawFrame(0, 0);
    EXPECT_TRUE(render().lastPlan().views.empty());
    EXPECT_EQ(render().stats().drawCalls, 0);
}

}  // namespace
}  // namespace bd

namespace bd {
namespace {

TEST_F(Planning, SwitchingTheStaticFlagMovesARendererInAndOutOfTheBatches) {
    camera({0, 10, -30}, {0, 0, 0});
    MeshRenderer* r = box({0, 0, 0}, true);
    box({2, 0, 0}, true);
    EXPECT_EQ(draw().items.size(), 1u) << "both merged";
    // The other box stays in the batch alone, so the plan holds that batch plus this renderer's
    // own item.
    r->isStatic = false;
    const ViewPlan& v = draw();
    ASSERT_EQ(v.items.size(), 2u) << "one batch and the renderer on its own";
    EXPECT_FALSE(r->isBatched());
    // The renderer is now a moving one, so its new position must neither draw it back into the
    // static batch nor add a draw.
    r->gameObject().setPosition({4, 0, 0});  // same neighbourhood
    EXPECT_EQ(draw().items.size(), 2u);
    r->isStatic = true;
    EXPECT_EQ(draw().items.size(), 1u);
    EXPECT_TRUE(r->isBatched());
}

}  // namespace
}  // namespace bd

namespace bd {
namespace {

TEST_F(Planning, ReshapingOrRecolouringStaticSceneryRebuildsItsBatch) {
    camera({0, 10, -30}, {0, 0, 0});
    MeshRenderer* r = box({0, 0, 0}, true);
    draw();
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool(const Mesh&)> shows;
    };
    // The changes pile up on one renderer: the box is 4 m long by the time it becomes a wedge, and
    // the wedge is red before it glows. A wedge has two triangular ends and three rectangular
    // sides, 2 + 3 * 2 = 8 triangles. Colour and emission are read as bytes from the merged
    // vertices.
    const Case cases[] = {
        {"size",
         [&] {
             r->size = {4, 1, 1};
         },
         [](const Mesh& m) { return std::abs(m.bounds().size().x - 4) < 1e-4f; }},
        {"primitive", [&] { r->primitive = PrimitiveKind::Wedge; },
         [](const Mesh& m) { return m.triangleCount() == 8; }},
        {"colour",
         [&] {
             r->material->baseColor = {1, 0, 0, 1};
         },
         [](const Mesh& m) { return m.vertices[0].color[1] == 0; }},
        {"emission",
         [&] {
             r->material->enableEmission();
             r->material->emissionColor = {0, 0, 1, 1};
         },
         [](const Mesh& m) { return m.vertices[0].emission[2] == 255; }},
    };
    for (const Case& c : cases) {
        // Read afresh for each case, so a change that goes unnoticed cannot hide behind the
        // rebuild of an earlier one.
        const int before = render().staticBatcher().rebuildCount();
        c.change();
        const ViewPlan& v = draw();
        EXPECT_GT(render().staticBatcher().rebuildCount(), before) << c.what;
        ASSERT_EQ(v.items.size(), 1u) << c.what;
        EXPECT_TRUE(c.shows(*v.items[0].mesh)) << c.what;
    }
}

}  // namespace
}  // namespace bd

namespace bd {
namespace {

// The scene's handedness: a camera looks along +z with +x to the right of the picture and +y
// at its top; window pixels count from the top-left.
TEST_F(Planning, WorldPointsLandWhereTheSceneConventionsSay) {
    Camera* cam = camera({0, 0, 0}, {0, 0, 1});
    struct Case {
        Vec3 world;
        int side;   // -1 left of centre, 0 centre, 1 right
        int above;  // 1 above centre, 0 centre, -1 below
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 5}, 0, 0, "straight ahead"},
        {{1, 0, 5}, 1, 0, "+x is on the right"},
        {{0, 1, 5}, 0, 1, "+y is up"},
        {{-1, -1, 5}, -1, -1, "-x -y is lower left"},
    };
    for (const Case& c : cases) {
        Vec3 s = cam->worldToScreenPoint(c.world, 200, 100);
        // Half a pixel either way counts as centred, which absorbs rounding in the projection.
        auto sign = [](float v) { return std::abs(v) < 0.5f ? 0 : (v > 0 ? 1 : -1); };
        EXPECT_EQ(sign(s.x - 100), c.side) << c.what;
        // Rows count downwards, so the difference is taken from the centre row to make up
        // positive.
        EXPECT_EQ(sign(50 - s.y), c.above) << c.what;
        // z is the depth along the view, not the distance: the point at (1, 0, 5) is about 5.1
        // away but still gives 5.
        EXPECT_NEAR(s.z, 5, 1e-4f) << c.what;
    }
    EXPECT_LT(cam->worldToScreenPoint({0, 0, -3}, 200, 100).z, 0) << "behind the camera";

    cam->orthographic = true;
    cam->orthographicSize = 5;  // half the view's height in world units
    // y 5 is exactly the half height and lands on row 0; x 10 is the half width and lands on the
    // right edge at 200. The depth of 20 has no effect on either, unlike in a perspective view.
    Vec3 top = cam->worldToScreenPoint({10, 5, 20}, 200, 100);
    EXPECT_NEAR(top.y, 0, 1e-3f);
    EXPECT_NEAR(top.x, 200, 1e-3f) << "aspect 2: half width 10";
}

}  // namespace
}  // namespace bd

#pragma once
// Draws the moving models (the bus, people, cars, barriers): everything that is not merged
// into the static scenery. Once per frame it collects their pieces and sorts them into what
// every view (shadow, main, mirror, map) then shares:
// - a mesh that many opaque pieces share (the same primitive and size: people's limbs, the
//   wheels and bodies of many cars of one model) is drawn with instanced draws, one per view,
//   with each copy's placement and colours; moving copies then cost no merging on the CPU and
//   no new vertices for the GPU, and a view still leaves out the copies outside it;
//   a copy seen only a few pixels across is drawn with its mesh's coarse stand-in, and one
//   smaller than a pixel not at all;
// - other small opaque pieces are merged into one mesh per area of the world, layer, texture
//   and shadow settings; an area whose pieces did not move or change keeps its mesh as it is
//   (nothing merged again, nothing uploaded again), and a view skips the areas outside it;
// - everything else (large one-off or transparent pieces) is drawn on its own.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/render/FramePlan.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace bd {

class Frustum;
class MeshRenderer;

struct MovingBatch {
    std::shared_ptr<Mesh> mesh;  // in world space
    std::shared_ptr<Texture> texture;
    Bounds bounds;
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
};

// A piece drawn with its own draw: too big to merge, or transparent.
struct MovingPiece {
    std::shared_ptr<const Mesh> mesh;
    Mat4 model{1};
    const Material* material = nullptr;  // valid for the frame it was collected in
    Bounds bounds;
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
};

// The copies of one shared mesh, with one texture and shadow setting, all turned the same way.
struct InstanceGroup {
    struct Copy {
        Instance instance;
        Bounds bounds;
        int layer = 0;
        bool castShadows = true;
    };
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Texture> texture;
    bool receiveShadows = true;
    std::vector<Copy> copies;
};

// How big things look in a view: pixels across per metre, at one metre away in a perspective
// view, or anywhere in an orthographic one.
struct ViewScale {
    Vec3 eye{0, 0, 0};
    float pixelsPerMetre = 1000;
    bool perspective = true;

    // From a view's projection and its height in pixels.
    static ViewScale of(const Mat4& projection, const Vec3& eye, int heightPixels);
    float pixelsAcross(const Bounds& b) const;  // the box's projected size
};

class MovingBatcher {
public:
    static constexpr float kAreaSize = 32;
    // Opaque pieces up to this many vertices (a wheel, a limb, a bench) are merged.
    std::size_t mergeVertexLimit = 600;
    // A mesh shared by at least this many opaque pieces is drawn instanced; fewer are merged
    // (a few small copies cost less merged than a draw of their own in every view).
    std::size_t instanceMinimum = 8;
    // A copy smaller than this many pixels across is drawn with its coarse stand-in...
    float coarseBelowPixels = 24;
    // ...and one smaller than this is left out.
    float hiddenBelowPixels = 1;

    // Collects this frame's pieces of every renderer that is not part of the static batches.
    void update(const std::vector<MeshRenderer*>& renderers);

    const std::vector<MovingBatch>& batches() const { return batches_; }
    const std::vector<MovingPiece>& pieces() const { return pieces_; }
    const std::vector<InstanceGroup>& instanceGroups() const { return groups_; }
    // The instanced draws of each group's copies that `inside` takes (it is given their world
    // box) on the layers of `mask` (only the shadow casters when `casters`), at the detail
    // their size in the view asks for.
    void instancedDraws(const std::function<bool(const Bounds&)>& inside, int mask, bool casters,
                        const ViewScale& scale, std::vector<DrawItem>& out) const;
    int rebuildCount() const { return rebuilds_; }  // merged meshes rebuilt so far

private:
    // What a merged piece looked like, to tell whether its area must be merged again.
    struct Look {
        const Mesh* mesh;
        std::uint32_t meshVersion;
        Mat4 model;
        Color base;
        bool emission;
        Color emissionColor;
        bool operator==(const Look&) const = default;
    };
    struct Collected {
        std::shared_ptr<const Mesh> mesh;
        Mat4 model;
        const Material* material;
        int areaX, areaZ, layer;
        bool castShadows, receiveShadows;
    };
    using Key = std::tuple<int, int, int, const Texture*, bool, bool>;  // area x, z, layer, ...
    struct Area {
        MovingBatch batch;
        std::vector<Look> looks;  // as merged last
        std::vector<const Collected*> pending;
    };
    using GroupKey = std::tuple<const Mesh*, const Texture*, bool, bool>;  // ..., mirrored

    void addToArea(const Collected& c);
    void addToGroup(const Collected& c, std::map<GroupKey, std::size_t>& index);
    void mergeAreas();

    std::vector<Collected> collected_;
    std::map<Key, Area> areas_;
    std::vector<MovingBatch> batches_;
    std::vector<MovingPiece> pieces_;
    std::vector<InstanceGroup> groups_;
    int rebuilds_ = 0;
};

}  // namespace bd

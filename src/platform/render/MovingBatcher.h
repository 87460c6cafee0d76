#pragma once
// Draws the moving models (the bus, people, cars, barriers): everything that is not merged
// into the static scenery. Once per frame it collects their pieces and sorts them into what
// every view then shares:
// - small opaque pieces are merged into one mesh per area of the world, layer, texture and
//   shadow settings, so a crowd costs a few draws; an area whose pieces did not move or
//   change keeps its mesh as it is (nothing merged again, nothing uploaded again), and a view
//   still skips the areas outside it;
// - everything else (large or transparent pieces) is drawn on its own.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace bd {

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

class MovingBatcher {
public:
    static constexpr float kAreaSize = 32;
    // Opaque pieces up to this many vertices (a wheel, a limb, a bench) are merged.
    std::size_t mergeVertexLimit = 600;

    // Collects this frame's pieces of every renderer that is not part of the static batches.
    void update(const std::vector<MeshRenderer*>& renderers);

    const std::vector<MovingBatch>& batches() const { return batches_; }
    const std::vector<MovingPiece>& pieces() const { return pieces_; }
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
    struct Pending {
        std::shared_ptr<const Mesh> mesh;
        Mat4 model;
        const Material* material;
    };
    using Key = std::tuple<int, int, int, const Texture*, bool, bool>;  // area x, z, layer, ...
    struct Area {
        MovingBatch batch;
        std::vector<Look> looks;  // as merged last
        std::vector<Pending> pending;
    };

    std::map<Key, Area> areas_;
    std::vector<MovingBatch> batches_;
    std::vector<MovingPiece> pieces_;
    int rebuilds_ = 0;
};

}  // namespace bd

#pragma once
// Merges the static scenery into a few big meshes. The world is cut into square cells; in
// each cell, the opaque parts of static renderers that share a layer, a texture and shadow
// settings become one mesh in world space, with each part's colour and emission written
// into its vertices. A cell is rebuilt when one of its renderers is added, removed, moved,
// reshaped or has its material changed. Transparent parts are not merged (they must be
// sorted) and draw on their own.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"

namespace bd {

class MeshRenderer;
class Texture;

struct StaticBatch {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Texture> texture;
    Bounds bounds;
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
};

class StaticBatcher {
public:
    static constexpr float kCellSize = 64;

    void add(MeshRenderer* r);
    void remove(MeshRenderer* r);
    // Notices changes and rebuilds the cells they touch.
    void update();
    const std::vector<StaticBatch>& batches() const { return batches_; }
    std::size_t rendererCount() const { return entries_.size(); }
    bool contains(const MeshRenderer* r) const {
        return index_.count(const_cast<MeshRenderer*>(r)) != 0;
    }
    int rebuildCount() const { return rebuilds_; }  // cells rebuilt so far

private:
    using Cell = std::pair<int, int>;
    struct PartLook {
        PrimitiveKind primitive;
        Vec3 size;
        float roundness;
        Vec3 position;
        Vec3 rotation;
        Color base;
        bool emission;
        Color emissionColor;
        const Texture* texture;
        bool transparent;
        bool operator==(const PartLook&) const = default;
    };
    struct Entry {
        MeshRenderer* renderer;
        std::uint64_t placement = 0;
        int layer = 0;
        bool castShadows = true;
        bool receiveShadows = true;
        std::vector<PartLook> looks;
        Cell cell;
        bool placed = false;  // has a cell
    };

    bool refresh(Entry& e);  // true when the entry changed
    void rebuild(const std::set<Cell>& cells);

    std::vector<Entry> entries_;
    std::unordered_map<MeshRenderer*, std::size_t> index_;
    std::set<Cell> dirty_;
    std::map<Cell, std::vector<StaticBatch>> cells_;
    std::vector<StaticBatch> batches_;
    int rebuilds_ = 0;
};

}  // namespace bd

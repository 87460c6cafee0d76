/*
 * Keeps an entry for each added renderer and merges the opaque ones, cell by cell, into shared
 * meshes. Adding, removing and refreshing only mark cells dirty; update compares every entry with
 * its renderer, rebuilds the dirty cells and relists the batches of all cells, so until it runs
 * the batches show the former state. Entries hold plain pointers that update follows, so a
 * renderer must be removed before it is destroyed.
 */
#include "platform/render/StaticBatcher.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/MeshRenderer.h"

namespace bd {

namespace {

std::uint64_t placementStamp(const GameObject& o) {
    return o.placementStamp();
}

}  // namespace

void StaticBatcher::add(MeshRenderer* r) {
    if (index_.count(r)) return;
    index_[r] = entries_.size();
    Entry e;
    e.renderer = r;
    entries_.push_back(std::move(e));
    refresh(entries_.back());
    if (entries_.back().placed) dirty_.insert(entries_.back().cell);
}

void StaticBatcher::remove(MeshRenderer* r) {
    auto it = index_.find(r);
    if (it == index_.end()) return;
    std::size_t i = it->second;
    if (entries_[i].placed) dirty_.insert(entries_[i].cell);
    r->batched_ = false;
    index_.erase(it);
    // The last entry fills the gap, so only one index needs correcting: removing slot 1 of 4 moves
    // the entry from slot 3 there.
    if (i + 1 != entries_.size()) {
        entries_[i] = std::move(entries_.back());
        index_[entries_[i].renderer] = i;
    }
    entries_.pop_back();
}

bool StaticBatcher::refresh(Entry& e) {
    MeshRenderer& r = *e.renderer;
    std::uint64_t placement = placementStamp(r.gameObject());
    std::vector<PartLook> looks;
    bool anyTransparent = false;
    for (const ModelPart& p : r.effectiveParts()) {
        const Material* m = p.material ? p.material.get() : r.material.get();
        if (!m) continue;
        looks.push_back({p.primitive, p.size, p.roundness, p.position, p.rotation, m->baseColor,
                         m->emission, m->emissionColor, m->texture.get(),
                         m->transparent || m->queue() >= Material::kTransparentQueue});
        anyTransparent = anyTransparent || looks.back().transparent;
    }
    // Textures are compared by address, so new pixels in the same texture do not count as a
    // change.
    bool changed = !e.placed || placement != e.placement || looks != e.looks ||
                   r.gameObject().layer != e.layer || r.castShadows != e.castShadows ||
                   r.receiveShadows != e.receiveShadows;
    if (!changed) return false;
    // The cell being left is rebuilt too, or its merged mesh would go on showing the renderer
    // there.
    if (e.placed) dirty_.insert(e.cell);
    e.placement = placement;
    e.looks = std::move(looks);
    e.layer = r.gameObject().layer;
    e.castShadows = r.castShadows;
    e.receiveShadows = r.receiveShadows;
    // A renderer with transparent parts is drawn on its own, sorted with the other
    // transparent surfaces.
    r.batched_ = !anyTransparent;
    Vec3 c = r.bounds().center;
    // Rounding down keeps cells equally wide across zero: x = -10 falls in cell -1, where a bare
    // cast would give 0, and x = 70 falls in cell 1.
    e.cell = {static_cast<int>(std::floor(c.x / kCellSize)),
              static_cast<int>(std::floor(c.z / kCellSize))};
    e.placed = true;
    dirty_.insert(e.cell);
    return true;
}

void StaticBatcher::update() {
    for (Entry& e : entries_) refresh(e);
    if (dirty_.empty()) return;
    rebuild(dirty_);
    dirty_.clear();
    // Only the list is remade; cells that were not dirty keep their meshes, which the copied
    // batches share.
    batches_.clear();
    for (const auto& [cell, list] : cells_) {
        batches_.insert(batches_.end(), list.begin(), list.end());
    }
}

void StaticBatcher::rebuild(const std::set<Cell>& cells) {
    using Key = std::tuple<int, const Texture*, bool, bool>;
    struct Building {
        StaticBatch batch;
        bool any = false;
    };
    std::map<Cell, std::map<Key, Building>> built;
    // Each requested cell gets a slot even when no renderer is left in it, so the last loop can
    // drop its old batches.
    for (const Cell& c : cells) built[c];

    for (const Entry& e : entries_) {
        if (!e.placed || !e.renderer->batched_) continue;
        auto cellIt = built.find(e.cell);
        if (cellIt == built.end()) continue;
        const MeshRenderer& r = *e.renderer;
        r.forEachPiece([&](const MeshRenderer::Piece& piece) {
            const Material& m = *piece.material;
            Key key{e.layer, m.texture.get(), e.castShadows, e.receiveShadows};
            Building& b = cellIt->second[key];
            if (!b.batch.mesh) {
                b.batch.mesh = std::make_shared<Mesh>();
                b.batch.texture = m.texture;
                b.batch.layer = e.layer;
                b.batch.castShadows = e.castShadows;
                b.batch.receiveShadows = e.receiveShadows;
            }
            appendMerged(*b.batch.mesh, *piece.mesh, piece.localToWorld, m);
        });
    }

    for (auto& [cell, byKey] : built) {
        std::vector<StaticBatch> list;
        for (auto& [key, b] : byKey) {
            if (!b.batch.mesh || b.batch.mesh->indices.empty()) continue;
            b.batch.mesh->markChanged();
            b.batch.bounds = b.batch.mesh->bounds();
            list.push_back(std::move(b.batch));
        }
        if (list.empty()) {
            cells_.erase(cell);
        } else {
            cells_[cell] = std::move(list);
        }
        // Cells that ended up empty count as well.
        ++rebuilds_;
    }
}

}  // namespace bd

/*
 * Sorts the pieces of non-static-batched renderers into instance groups, merged area meshes and
 * single draws. `update` first collects all opaque pieces, because the choice depends on how many
 * copies of a mesh exist, then hands each to `addToGroup`, `addToArea` or `pieces_`, and
 * `mergeAreas` finishes the batches. Groups and pieces are rebuilt on each update, while `areas_`
 * persists so that unchanged meshes can be kept. `instancedDraws` then reads the groups once per
 * view, using a `ViewScale` to choose the detail.
 */
#include "platform/render/MovingBatcher.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/render/Frustum.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/MeshRenderer.h"

namespace bd {

namespace {

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The range check comes first because shifting a 32-bit value by a negative amount or by 32 or
// more is undefined.
bool inMask(int mask, int layer) {
    return layer >= 0 && layer < 32 && (static_cast<std::uint32_t>(mask) >> layer) & 1u;
}

}  // namespace

void MovingBatcher::update(const std::vector<MeshRenderer*>& renderers) {
    collected_.clear();
    pieces_.clear();
    groups_.clear();

    // 1. Gather every opaque piece; the others are drawn on their own.
    for (MeshRenderer* r : renderers) {
        if (r->isBatched()) continue;
        const GameObject& o = r->gameObject();
        // A model's pieces share the area of its object, so one model is merged together.
        const Vec3 at = o.position();
        // Rounding down rather than towards zero keeps the areas equally wide across the origin: x
        // = -5 falls in area -1 and x = 5 in area 0, where a plain cast would put both in 0.
        const int ax = static_cast<int>(std::floor(at.x / kAreaSize));
        const int az = static_cast<int>(std::floor(at.z / kAreaSize));
        r->forEachPiece([&](const MeshRenderer::Piece& p) {
            const Material& m = *p.material;
            // An opaque material with its own `renderQueue`, say 2500, also stays out of the
            // merging, as pieces joined in one mesh can't be ordered separately.
            if (!m.transparent && m.queue() == Material::kOpaqueQueue) {
                collected_.push_back({p.mesh, p.localToWorld, &m, ax, az, o.layer, r->castShadows,
                                      r->receiveShadows});
                return;
            }
            MovingPiece s;
            s.mesh = p.mesh;
            s.model = p.localToWorld;
            s.material = &m;
            s.bounds = p.mesh->bounds().transformed(p.localToWorld);
            s.layer = o.layer;
            s.castShadows = r->castShadows;
            s.receiveShadows = r->receiveShadows;
            pieces_.push_back(std::move(s));
        });
    }

    // 2. A mesh with many copies is instanced; other small pieces are merged by area, and
    // large ones drawn on their own.
    std::unordered_map<const Mesh*, std::size_t> copies;
    // Copies are counted by mesh pointer, so only pieces sharing the very same mesh object add up.
    // With the default minimum, 8 copies are instanced and 7 go on to the vertex limit check.
    for (const Collected& c : collected_) ++copies[c.mesh.get()];
    // Areas that receive nothing below are recognised by their empty list in `mergeAreas` and
    // erased there.
    for (auto& [key, area] : areas_) area.pending.clear();
    std::map<GroupKey, std::size_t> groupIndex;
    for (const Collected& c : collected_) {
        if (copies[c.mesh.get()] >= instanceMinimum) {
            addToGroup(c, groupIndex);
        } else if (c.mesh->vertices.size() <= mergeVertexLimit) {
            addToArea(c);
        } else {
            MovingPiece s;
            s.mesh = c.mesh;
            s.model = c.model;
            s.material = c.material;
            s.bounds = c.mesh->bounds().transformed(c.model);
            s.layer = c.layer;
            s.castShadows = c.castShadows;
            s.receiveShadows = c.receiveShadows;
            pieces_.push_back(std::move(s));
        }
    }
    mergeAreas();
}

// `index` maps a key to a position in `groups_` rather than to a pointer, since adding a group may
// move the others in memory.
void MovingBatcher::addToGroup(const Collected& c, std::map<GroupKey, std::size_t>& index) {
    const glm::mat3 turn(c.model);
    const bool mirrored = glm::determinant(turn) < 0;
    const Material& m = *c.material;
    // Mirrored copies get a group of their own because their triangles wind the other way, and one
    // instanced draw has a single winding setting.
    GroupKey key{c.mesh.get(), m.texture.get(), c.receiveShadows, mirrored};
    auto [it, added] = index.try_emplace(key, groups_.size());
    if (added) {
        InstanceGroup g;
        g.mesh = c.mesh;
        g.texture = m.texture;
        g.receiveShadows = c.receiveShadows;
        groups_.push_back(std::move(g));
    }
    InstanceGroup::Copy copy;
    copy.instance.model = c.model;
    // The inverse transpose keeps normals perpendicular to the surface when the model is scaled
    // unevenly.
    copy.instance.normalMatrix = glm::transpose(glm::inverse(turn));
    const std::uint8_t color[4] = {toByte(m.baseColor.r), toByte(m.baseColor.g),
                                   toByte(m.baseColor.b), toByte(m.baseColor.a)};
    std::copy(color, color + 4, copy.instance.color);
    if (m.emission) {
        copy.instance.emission[0] = toByte(m.emissionColor.r);
        copy.instance.emission[1] = toByte(m.emissionColor.g);
        copy.instance.emission[2] = toByte(m.emissionColor.b);
    }
    copy.bounds = c.mesh->bounds().transformed(c.model);
    copy.layer = c.layer;
    copy.castShadows = c.castShadows;
    groups_[it->second].copies.push_back(copy);
}

// Everything that must be uniform across one draw is in the key, so the first piece can set the
// batch's properties for all later ones.
void MovingBatcher::addToArea(const Collected& c) {
    const Material& m = *c.material;
    Key key{c.areaX, c.areaZ, c.layer, m.texture.get(), c.castShadows, c.receiveShadows};
    Area& area = areas_[key];
    if (!area.batch.mesh) {
        area.batch.mesh = std::make_shared<Mesh>();
        area.batch.texture = m.texture;
        area.batch.layer = c.layer;
        area.batch.castShadows = c.castShadows;
        area.batch.receiveShadows = c.receiveShadows;
    }
    // This points into `collected_`, which must not grow or be cleared until `mergeAreas` has used
    // the list.
    area.pending.push_back(&c);
}

// Merges again only the areas whose pieces moved or changed; drops the emptied ones.
void MovingBatcher::mergeAreas() {
    batches_.clear();
    for (auto it = areas_.begin(); it != areas_.end();) {
        Area& area = it->second;
        if (area.pending.empty()) {
            it = areas_.erase(it);
            continue;
        }
        std::vector<Look> looks;
        looks.reserve(area.pending.size());
        for (const Collected* c : area.pending) {
            const Material& m = *c->material;
            looks.push_back({c->mesh.get(), c->mesh->version(), c->model, m.baseColor, m.emission,
                             m.emissionColor});
        }
        // The comparison depends on order: the same pieces collected in another sequence also
        // cause a rebuild. Texture and shadow settings needn't be compared, as a change there
        // leads to a different key.
        if (looks != area.looks) {
            Mesh& mesh = *area.batch.mesh;
            mesh.vertices.clear();
            mesh.indices.clear();
            for (const Collected* c : area.pending) {
                appendMerged(mesh, *c->mesh, c->model, *c->material);
            }
            // Must follow the appending and precede the read of the bounds, which it recomputes;
            // the new version is also what tells the renderer to upload again.
            mesh.markChanged();
            area.batch.bounds = mesh.bounds();
            area.looks = std::move(looks);
            ++rebuilds_;
        }
        area.pending.clear();
        batches_.push_back(area.batch);
        ++it;
    }
}

ViewScale ViewScale::of(const Mat4& projection, const Vec3& eye, int heightPixels) {
    ViewScale s;
    // A 60 degree vertical view has a scale of about 1.732, so a picture 1080 pixels high gives
    // roughly 935 pixels per metre.
    s.eye = eye;
    // Row 1 of the projection scales the view's up axis to -1..1 over the picture's height;
    // a perspective projection also divides by the distance (its w comes from -z).
    s.pixelsPerMetre = std::abs(projection[1][1]) * float(heightPixels) * 0.5f;
    s.perspective = projection[2][3] != 0;
    return s;
}

// Uses the box's full diagonal, so the estimate doesn't depend on the viewing direction. A
// one-metre cube has a diagonal of 1.73 m; at 935 pixels per metre and 100 m away that is about 16
// pixels, below the default coarse limit of 24. The lower bound on distance avoids dividing by
// zero when the eye is at the centre.
float ViewScale::pixelsAcross(const Bounds& b) const {
    const float across = 2 * glm::length(b.extents) * pixelsPerMetre;
    if (!perspective) return across;
    return across / std::max(glm::length(b.center - eye), 0.01f);
}

// Appends to `out` without clearing it, adding at most two draws per group: one with the full mesh
// and one with the coarse one.
void MovingBatcher::instancedDraws(const std::function<bool(const Bounds&)>& inside, int mask,
                                   bool casters, const ViewScale& scale,
                                   std::vector<DrawItem>& out) const {
    for (const InstanceGroup& g : groups_) {
        DrawItem fine, coarse;
        for (const InstanceGroup::Copy& c : g.copies) {
            if (casters && !c.castShadows) continue;
            if (!inMask(mask, c.layer) || !inside(c.bounds)) continue;
            const float pixels = scale.pixelsAcross(c.bounds);
            if (pixels < hiddenBelowPixels) continue;
            // Without a coarse mesh, small copies stay in the fine draw, so the coarse draw never
            // ends up with a null mesh.
            const bool small = g.mesh->coarse && pixels < coarseBelowPixels;
            (small ? coarse : fine).instances.push_back(c.instance);
        }
        for (DrawItem* d : {&fine, &coarse}) {
            if (d->instances.empty()) continue;
            d->mesh = d == &coarse ? g.mesh->coarse : g.mesh;
            d->texture = g.texture;
            d->receiveShadows = g.receiveShadows;
            out.push_back(std::move(*d));
        }
    }
}

}  // namespace bd

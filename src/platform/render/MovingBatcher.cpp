#include "platform/render/MovingBatcher.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/MeshRenderer.h"

namespace bd {

void MovingBatcher::update(const std::vector<MeshRenderer*>& renderers) {
    pieces_.clear();
    for (auto& [key, area] : areas_) area.pending.clear();

    // 1. Sort every piece: merged into its area, or drawn on its own.
    for (MeshRenderer* r : renderers) {
        if (r->isBatched()) continue;
        const GameObject& o = r->gameObject();
        // A model's pieces share the area of its object, so one model is merged together.
        const Vec3 at = o.position();
        const int ax = static_cast<int>(std::floor(at.x / kAreaSize));
        const int az = static_cast<int>(std::floor(at.z / kAreaSize));
        r->forEachPiece([&](const MeshRenderer::Piece& p) {
            const Material& m = *p.material;
            if (!m.transparent && m.queue() == Material::kOpaqueQueue &&
                p.mesh->vertices.size() <= mergeVertexLimit) {
                Key key{ax, az, o.layer, m.texture.get(), r->castShadows, r->receiveShadows};
                Area& area = areas_[key];
                if (!area.batch.mesh) {
                    area.batch.mesh = std::make_shared<Mesh>();
                    area.batch.texture = m.texture;
                    area.batch.layer = o.layer;
                    area.batch.castShadows = r->castShadows;
                    area.batch.receiveShadows = r->receiveShadows;
                }
                area.pending.push_back({p.mesh, p.localToWorld, &m});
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

    // 2. Merge again only the areas whose pieces moved or changed; drop emptied ones.
    batches_.clear();
    for (auto it = areas_.begin(); it != areas_.end();) {
        Area& area = it->second;
        if (area.pending.empty()) {
            it = areas_.erase(it);
            continue;
        }
        std::vector<Look> looks;
        looks.reserve(area.pending.size());
        for (const Pending& p : area.pending) {
            const Material& m = *p.material;
            looks.push_back({p.mesh.get(), p.mesh->version(), p.model, m.baseColor, m.emission,
                             m.emissionColor});
        }
        if (looks != area.looks) {
            Mesh& mesh = *area.batch.mesh;
            mesh.vertices.clear();
            mesh.indices.clear();
            for (const Pending& p : area.pending) appendMerged(mesh, *p.mesh, p.model, *p.material);
            mesh.markChanged();
            area.batch.bounds = mesh.bounds();
            area.looks = std::move(looks);
            ++rebuilds_;
        }
        batches_.push_back(area.batch);
        ++it;
    }
}

}  // namespace bd

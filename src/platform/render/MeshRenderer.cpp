/*
 * Turns a renderer's fields into drawable pieces: `effectiveParts` gives one list for both the
 * single-primitive and the multi-part form, `meshFor` finds each part's mesh, and `forEachPiece`
 * adds the world placement and material. `bounds` walks the same pieces, so it covers just what is
 * drawn.
 */
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"
#include "platform/render/RenderWorld.h"

namespace bd {

void ModelPart::describe(Describe<ModelPart>& d) {
    d.field("primitive", &ModelPart::primitive)
        .field("size", &ModelPart::size)
        .field("roundness", &ModelPart::roundness)
        .field("position", &ModelPart::position)
        .field("rotation", &ModelPart::rotation)
        .field("material", &ModelPart::material);
}

void MeshRenderer::describe(Describe<MeshRenderer>& d) {
    d.field("primitive", &MeshRenderer::primitive)
        .field("size", &MeshRenderer::size)
        .field("roundness", &MeshRenderer::roundness)
        .field("material", &MeshRenderer::material)
        .field("parts", &MeshRenderer::parts)
        .field("isStatic", &MeshRenderer::isStatic)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows);
}

void MeshRenderer::onEnable() {
    world().service<RenderWorld>().addRenderer(this);
}
void MeshRenderer::onDisable() {
    world().service<RenderWorld>().removeRenderer(this);
}

// The single-primitive form is copied into `single_` on each call, so edits to the fields take
// effect at once. Its material stays null, which makes `forEachPiece` fall back to the renderer's
// own.
const std::vector<ModelPart>& MeshRenderer::effectiveParts() const {
    if (!parts.empty()) return parts;
    if (single_.empty()) single_.resize(1);
    ModelPart& p = single_[0];
    p.primitive = primitive;
    p.size = size;
    p.roundness = roundness;
    return single_;
}

// The cache is indexed by part position and asks for a mesh again only when kind, size or
// roundness differs. The returned reference lasts only until a later call enlarges `meshes_`.
const std::shared_ptr<const Mesh>& MeshRenderer::meshFor(std::size_t i, const ModelPart& p) const {
    if (meshes_.size() <= i) meshes_.resize(i + 1);
    CachedMesh& c = meshes_[i];
    if (!c.mesh || c.kind != p.primitive || c.size != p.size || c.roundness != p.roundness) {
        c = {p.primitive, p.size, p.roundness, primitiveMesh(p.primitive, p.size, p.roundness)};
    }
    return c.mesh;
}

void MeshRenderer::forEachPiece(const std::function<void(const Piece&)>& fn) const {
    const std::vector<ModelPart>& ps = effectiveParts();
    Mat4 world = gameObject().localToWorld();
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const ModelPart& p = ps[i];
        const Material* m = p.material ? p.material.get() : material.get();
        if (!m) continue;
        // The part turns about its own origin first and is then moved, so its position is not
        // affected by its rotation.
        Mat4 local = glm::translate(Mat4(1), p.position) * glm::mat4_cast(euler(p.rotation));
        fn(Piece{meshFor(i, p), world * local, m});
    }
}

Bounds MeshRenderer::bounds() const {
    bool any = false;
    Bounds out{gameObject().position(), Vec3(0)};
    forEachPiece([&](const Piece& piece) {
        Bounds b = piece.mesh->bounds().transformed(piece.localToWorld);
        // The first box replaces the starting value, since the object's position may lie outside
        // its parts; with no pieces the result is an empty box at that position.
        if (any) {
            out.encapsulate(b);
        } else {
            out = b;
            any = true;
        }
    });
    return out;
}

}  // namespace bd

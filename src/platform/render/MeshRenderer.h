#pragma once
// Draws a model on its object: one primitive shape with a material, or several parts, each a
// primitive with its own placement inside the object and its own material (a bus stop's
// roof, posts and bench). Static renderers (buildings, kerbs, trees) are merged with the
// other static scenery of their neighbourhood into a few large meshes, so a whole city costs
// only a handful of draw calls; moving, reshaping or recolouring one rebuilds its
// neighbourhood.
//
// Scene data:
//   {"type": "MeshRenderer", "primitive": "box", "size": [4, 3, 8],
//    "material": {"color": [0.8, 0.2, 0.1]}, "isStatic": true}
//   {"type": "MeshRenderer", "parts": [
//       {"primitive": "cylinder", "size": [0.1, 2, 0.1], "position": [0, 1, 0]},
//       {"primitive": "box", "size": [1, 0.1, 1], "position": [0, 2, 0],
//        "material": "RoofRed"}]}
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"

namespace bd {

struct ModelPart {
    PrimitiveKind primitive = PrimitiveKind::Box;
    Vec3 size{1, 1, 1};
    float roundness = 0.1f;              // edge radius of a rounded box
    Vec3 position{0, 0, 0};              // in the object's frame
    Vec3 rotation{0, 0, 0};              // Euler degrees, in the object's frame
    std::shared_ptr<Material> material;  // null: the renderer's material

    static void describe(Describe<ModelPart>& d);
};

class MeshRenderer : public Component {
public:
    PrimitiveKind primitive = PrimitiveKind::Box;
    Vec3 size{1, 1, 1};
    float roundness = 0.1f;
    std::shared_ptr<Material> material = Material::make();
    std::vector<ModelPart> parts;  // when not empty, the model is these parts
    bool isStatic = false;
    bool castShadows = true;
    bool receiveShadows = true;

    // The world box around everything this renderer draws.
    Bounds bounds() const;

    // One drawable piece: a shared mesh, its placement in the world and its material.
    struct Piece {
        std::shared_ptr<const Mesh> mesh;
        Mat4 localToWorld;
        const Material* material;
    };
    // Calls `fn` for each piece with its world placement; skips parts without a material.
    void forEachPiece(const std::function<void(const Piece&)>& fn) const;

    // True while the renderer is drawn as part of a merged static mesh.
    bool isBatched() const { return batched_; }

    static void describe(Describe<MeshRenderer>& d);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class StaticBatcher;
    const std::vector<ModelPart>& effectiveParts() const;
    const std::shared_ptr<const Mesh>& meshFor(std::size_t i, const ModelPart& p) const;

    bool batched_ = false;
    mutable std::vector<ModelPart> single_;
    struct CachedMesh {
        PrimitiveKind kind;
        Vec3 size;
        float roundness;
        std::shared_ptr<const Mesh> mesh;
    };
    mutable std::vector<CachedMesh> meshes_;
};

}  // namespace bd

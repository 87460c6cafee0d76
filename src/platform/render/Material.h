#pragma once
// How a surface looks: a base colour, an optional texture, an emission switch with its colour
// (brake lights, indicator lamps, flashing sirens) and where it sits in the drawing order.
// Materials are shared values: every renderer that holds the same pointer changes together,
// so switching the emission of the bus's brake-light material lights every lamp that uses it.
//
// Scene data gives a material either as an object of fields or as a name. Within one scene,
// every mention of the same name is the same material:
//   "material": {"name": "BrakeLight", "color": [0.5, 0, 0], "emissionColor": [1, 0, 0]}
//   "brakeMaterial": "BrakeLight"
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Texture.h"

namespace bd {

class Material {
public:
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    std::string name;
    Color baseColor{1, 1, 1, 1};
    std::shared_ptr<Texture> texture;  // multiplied with the base colour; null draws plain
    bool emission = false;
    Color emissionColor{0, 0, 0, 1};  // added to the lit colour while emission is on
    bool transparent = false;         // alpha-blended, drawn after opaque surfaces, far to near
    int renderQueue = -1;             // -1: 2000 for opaque, 3000 for transparent

    static std::shared_ptr<Material> make(Color color = {1, 1, 1, 1});

    void enableEmission() { emission = true; }
    void disableEmission() { emission = false; }
    void setEmissionColor(const Color& c) { emissionColor = c; }
    bool isEmissionEnabled() const { return emission; }
    int queue() const;

    static void describe(Describe<Material>& d);
};

// Named materials of the current scene; cleared when the scene changes.
class MaterialLibrary {
public:
    // The material of that name, made with default values on first mention.
    static std::shared_ptr<Material> named(const std::string& name);
    static void clear();
};

// Scene data: a name, or an object of material fields (with an optional "name").
void readValue(const Json& v, std::shared_ptr<Material>& out, ReadContext& ctx);

}  // namespace bd

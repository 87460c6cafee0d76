#pragma once
// The sun: a directional light shining along its object's +z. The first enabled light lights
// the world; with `shadows` on, objects near the main camera cast shadows from it.
#include "platform/core/Component.h"

namespace bd {

class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;
    bool shadows = true;
    float shadowStrength = 0.75f;  // 0: shadows invisible, 1: only ambient light in shadow
    float shadowDistance = 80;     // metres from the main camera that get shadows

    Vec3 direction() const { return forward(); }  // the way the light travels

    static void describe(Describe<Light>& d);

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace bd

#pragma once
// The look of the world around the objects: ambient light, the sky colour that cameras clear
// to, and distance fog. The first enabled RenderSettings in the world applies; without one,
// these defaults do.
#include "platform/core/Component.h"

namespace bd {

class RenderSettings : public Component {
public:
    Color ambientColor{0.42f, 0.45f, 0.52f, 1};
    Color skyColor{0.53f, 0.71f, 0.90f, 1};
    bool fog = false;
    Color fogColor{0.70f, 0.78f, 0.86f, 1};
    float fogStart = 150;  // metres from the camera: fog begins
    float fogEnd = 400;    // everything beyond is fog colour

    static void describe(Describe<RenderSettings>& d);

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace bd

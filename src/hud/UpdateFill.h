#pragma once
// Copies a slider value or an image's fill amount into other sliders and images.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"

namespace bd {

class UpdateFill : public Component {
public:
    bool isActive = true;
    // Scene data calls these "onEnable" and "update".
    bool onEnableCopy = false;     // copy once when enabled
    bool updateEveryFrame = true;  // copy every frame
    Ref<Slider> fromSlider;
    Ref<UiImage> fromFill;
    std::vector<Ref<Slider>> toSliders;
    std::vector<Ref<UiImage>> toFills;

    void updateFill();

    static void describe(Describe<UpdateFill>& d);

protected:
    void onEnable() override;
    void update() override;
};

}  // namespace bd

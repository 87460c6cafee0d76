#pragma once
// The compass tape: a heading scrolls a raw image's UV rectangle sideways.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace bd {

class CompassBar : public Component {
public:
    Ref<RawImage> rawImg;
    Ref<Text> headingTxt;
    float heading = 0;
    float headingOffSet = 0;
    float factor = 1;
    float maxValue = 360;
    bool isActive = true;
    bool moveX = true;
    bool autoStart = true;
    float startX = 0;  // tape position of heading 0
    float startY = 0;
    float startWidth = 0;
    float startHeight = 0;

    void setValue(float value);

    static void describe(Describe<CompassBar>& d);

protected:
    void awake() override;
    void onEnable() override;
};

}  // namespace bd

#pragma once
// A marker slid along a scale: a value mapped linearly to a horizontal and/or vertical
// position of the marker.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bd {

class ArrowIndicator : public Component {
public:
    bool isActive = true;
    Ref<RectTransform> arrow;
    float value = 0;
    float valueFactor = 1;
    float valueOffSet = 0;
    float maxValue = 100;
    float minValue = -100;
    bool moveX = true;
    float currentX = 0;
    float factorX = 1;
    float offSetX = 0;
    float maxX = 115;
    float minX = -115;
    bool clampX = true;
    bool moveY = false;
    float currentY = 0;
    float factorY = 1;
    float offSetY = 0;
    float maxY = 115;
    float minY = -115;
    bool clampY = true;
    Ref<Text> valueTxt;

    void setValue(float newValue);

    static void describe(Describe<ArrowIndicator>& d);

protected:
    void onEnable() override;
};

}  // namespace bd

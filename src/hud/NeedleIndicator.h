#pragma once
// A needle turned by a value within a symmetric range (by default -1..1 gives -90..90 degrees).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bd {

class NeedleIndicator : public Component {
public:
    bool isActive = true;
    Ref<RectTransform> needle;
    float value = 0;
    float valueOffSet = 0;  // an angle offset, despite its name
    float factor = 1;
    float maxValue = 1;
    float minValue = -1;
    float currentAngle = 0;
    float angleOffSet = 0;
    bool clampAngle = true;
    float maxAngle = 90;
    float minAngle = -90;
    Ref<Text> valueTxt;

    void setValue(float newValue);

    static void describe(Describe<NeedleIndicator>& d);

protected:
    void onEnable() override;
};

}  // namespace bd

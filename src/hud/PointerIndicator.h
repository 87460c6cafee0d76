#pragma once
// A needle gauge: a value mapped linearly to an angle about the screen normal, optionally
// shown as text and passed on to the next pointer of a chain.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bd {

class PointerIndicator : public Component {
public:
    bool isActive = true;
    Ref<RectTransform> pointer;
    Ref<Text> valueTxt;
    float rawValue = 0;
    float value = 0;
    float currentAngle = 0;
    float factorValue = 1;
    float valueOffSet = 0;
    float factorAngle = -1;
    float angleOffSet = 0;
    float maxValue = 1;
    float minValue = 0;
    float maxAngle = -360;
    float minAngle = 0;
    bool clampAngle = true;
    float APV = 1;  // degrees per value unit
    bool sendValueTo = false;
    bool sendRaw = false;
    Ref<PointerIndicator> toPointer;

    void setValue(float newValue);

    static void describe(Describe<PointerIndicator>& d);

protected:
    void onEnable() override;

private:
    void apply(float newValue);
};

}  // namespace bd

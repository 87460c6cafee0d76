#pragma once
// A value between a minimum and a maximum (whole numbers optional), set by code or dragged
// with a pointer along the handle's area. It stretches its fill rectangle and places its
// handle to show the value, and tells listeners when the value changes.
#include <vector>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiCall.h"
#include "platform/ui/UiEnums.h"
#include "platform/ui/UiEvent.h"

namespace bd {

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;
    std::vector<UiCall> onValueChangedCalls;  // scene data "onValueChanged"; they get the value

    float value() const { return value_; }
    // Clamped to the range and rounded when whole numbers are on; listeners hear of a change.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * clamp01(t)); }
    // The value a pointer at this screen position points at.
    float valueAtScreenPoint(Vec2 screen) const;

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;

    static void describe(Describe<Slider>& d);

private:
    void awake() override;
    void onEnable() override;
    void lateUpdate() override;
    float constrain(float v) const;
    void updateVisuals();

    float value_ = 0;
};

}  // namespace bd

/*
 * Turns a value into a needle angle by a straight scale plus offsets, then writes the angle to the
 * needle and the value to the text. Enabling replays the stored value through the same path.
 */
#include "hud/NeedleIndicator.h"

#include "hud/NumberFormat.h"

namespace bd {

void NeedleIndicator::onEnable() {
    if (isActive && gameObject().activeInHierarchy()) setValue(value);
}

void NeedleIndicator::setValue(float newValue) {
    // An inactive indicator drops the new value altogether, so a later enable replays the older
    // one.
    if (!isActive) return;
    value = newValue;
    // The minimum is not subtracted, so value 0 rests at the sum of the offsets. With the
    // defaults, 0.5 gives 0.5 * 180 / 2 = 45 degrees.
    float angle = valueOffSet + angleOffSet +
                  factor * newValue * (maxAngle - minAngle) / (maxValue - minValue);
    if (clampAngle) {
        if (angle < minAngle) {
            angle = minAngle;
        } else if (angle > maxAngle) {
            angle = maxAngle;
        }
    }
    currentAngle = angle;
    if (RectTransform* rt = needle.get()) {
        Vec3 e = rt->gameObject().localEulerAngles();
        rt->gameObject().setLocalEulerAngles({e.x, e.y, angle});
    }
    // The text shows the value as given, even when the angle was clamped.
    showGaugeNumber(valueTxt, value);
}

void NeedleIndicator::describe(Describe<NeedleIndicator>& d) {
    using N = NeedleIndicator;
    d.field("isActive", &N::isActive)
        .field("needle", &N::needle)
        .field("value", &N::value)
        .field("valueOffSet", &N::valueOffSet)
        .field("factor", &N::factor)
        .field("maxValue", &N::maxValue)
        .field("minValue", &N::minValue)
        .field("currentAngle", &N::currentAngle)
        .field("angleOffSet", &N::angleOffSet)
        .field("clampAngle", &N::clampAngle)
        .field("maxAngle", &N::maxAngle)
        .field("minAngle", &N::minAngle)
        .field("valueTxt", &N::valueTxt)
        .op("setValue", &N::setValue);
}

}  // namespace bd

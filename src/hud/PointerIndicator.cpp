/*
 * Drives one needle or a chain of them from a single input: setValue walks the chain, and apply
 * scales the value, turns the needle and writes the text for each pointer it reaches. The unscaled
 * input is kept in rawValue, so enabling can replay it without applying factor and offset twice.
 */
#include "hud/PointerIndicator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "hud/NumberFormat.h"

namespace bd {

void PointerIndicator::onEnable() {
    if (isActive && gameObject().activeInHierarchy()) setValue(rawValue);
}

// Runs for this pointer, then along the chain while each passes its value on. A chain that
// leads back into itself stops at the first pointer met twice.
void PointerIndicator::setValue(float newValue) {
    std::vector<const PointerIndicator*> visited;
    PointerIndicator* p = this;
    float input = newValue;
    // An inactive pointer ends the walk, so the pointers behind it keep their earlier readings.
    while (p && p->isActive && std::find(visited.begin(), visited.end(), p) == visited.end()) {
        visited.push_back(p);
        p->apply(input);
        if (!p->sendValueTo) break;
        // Raw passes on the input as received; otherwise the next pointer starts from this one's
        // scaled and offset value.
        input = p->sendRaw ? p->rawValue : p->value;
        p = p->toPointer.get();
    }
}

void PointerIndicator::apply(float newValue) {
    value = valueOffSet + newValue * factorValue;
    rawValue = newValue;
    APV = std::fabs((maxAngle - minAngle) / (maxValue - minValue));
    // APV is a magnitude, so the turning direction comes from the sign of factorAngle. With the
    // defaults, 0.25 gives 0 + 360 * (0.25 * -1) = -90 degrees.
    float angle = minAngle + angleOffSet + APV * (value * factorAngle);
    if (clampAngle) {
        // The limits are sorted because maxAngle may be the lower one, as in the default 0 to
        // -360, and std::clamp requires its bounds in order.
        angle = std::clamp(angle, std::min(minAngle, maxAngle), std::max(minAngle, maxAngle));
    }
    currentAngle = angle;
    if (RectTransform* rt = pointer.get()) {
        Vec3 e = rt->gameObject().localEulerAngles();
        rt->gameObject().setLocalEulerAngles({e.x, e.y, angle});
    }
    showGaugeNumber(valueTxt, value);
}

void PointerIndicator::describe(Describe<PointerIndicator>& d) {
    using P = PointerIndicator;
    d.field("isActive", &P::isActive)
        .field("pointer", &P::pointer)
        .field("valueTxt", &P::valueTxt)
        .field("rawValue", &P::rawValue)
        .field("value", &P::value)
        .field("currentAngle", &P::currentAngle)
        .field("factorValue", &P::factorValue)
        .field("valueOffSet", &P::valueOffSet)
        .field("factorAngle", &P::factorAngle)
        .field("angleOffSet", &P::angleOffSet)
        .field("maxValue", &P::maxValue)
        .field("minValue", &P::minValue)
        .field("maxAngle", &P::maxAngle)
        .field("minAngle", &P::minAngle)
        .field("clampAngle", &P::clampAngle)
        .field("APV", &P::APV)
        .field("sendValueTo", &P::sendValueTo)
        .field("sendRaw", &P::sendRaw)
        .field("toPointer", &P::toPointer)
        .op("setValue", &P::setValue);
}

}  // namespace bd

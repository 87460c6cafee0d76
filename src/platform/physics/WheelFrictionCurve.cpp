/*
 * Turns tyre slip into friction per unit load by straight lines between the curve's points,
 * ignoring the slip's sign.
 */
#include "platform/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace bd {

float WheelFrictionCurve::evaluate(float slip) const {
    float s = std::abs(slip);
    float k = std::max(stiffness, 0.0f);
    // Written negated so that NaN slip also gives 0.
    if (!(s > 0)) return 0;
    if (s < extremumSlip && extremumSlip > 0) return k * extremumValue * (s / extremumSlip);
    if (s < asymptoteSlip && asymptoteSlip > extremumSlip) {
        // With the default curve, slip 0.6 gives t = 0.5 and a force of 0.75.
        float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        return k * (extremumValue + (asymptoteValue - extremumValue) * t);
    }
    return k * asymptoteValue;
}

float WheelFrictionCurve::peak() const {
    return std::max(stiffness, 0.0f) * std::max({extremumValue, asymptoteValue, 0.0f});
}

}  // namespace bd

#pragma once
// A tyre's slip curve: the friction force, as a multiple of the wheel's load, for a given
// slip. It rises from zero to the extremum, falls to the asymptote and stays there; the whole
// curve is multiplied by `stiffness`. Forward slip is the slip ratio, sideways slip the slip
// angle in radians.
#include "platform/core/Reflect.h"

namespace bd {

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1;

    // Force per unit load at |slip|.
    float evaluate(float slip) const;
    // The largest force per unit load anywhere on the curve.
    float peak() const;

    static void describe(Describe<WheelFrictionCurve>& d) {
        d.field("extremumSlip", &WheelFrictionCurve::extremumSlip)
            .field("extremumValue", &WheelFrictionCurve::extremumValue)
            .field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
            .field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
            .field("stiffness", &WheelFrictionCurve::stiffness);
    }
};

}  // namespace bd

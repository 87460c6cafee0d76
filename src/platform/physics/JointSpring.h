#pragma once
// A wheel's suspension spring: stiffness (N/m), damper (N·s/m) and the rest position the
// spring seeks, as a fraction of the suspension travel: 0 fully extended, 1 fully compressed
// (a lower target position extends the suspension).
#include "platform/core/Reflect.h"

namespace bd {

struct JointSpring {
    float spring = 35000;
    float damper = 4500;
    float targetPosition = 0.5f;

    static void describe(Describe<JointSpring>& d) {
        d.field("spring", &JointSpring::spring)
            .field("damper", &JointSpring::damper)
            .field("targetPosition", &JointSpring::targetPosition);
    }
};

}  // namespace bd

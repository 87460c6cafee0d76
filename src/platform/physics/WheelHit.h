#pragma once
// Where a wheel touches the ground and how its tyre grips there.
#include "platform/core/Math.h"

namespace bd {

class Collider;

struct WheelHit {
    Vec3 point{0, 0, 0};       // contact point on the ground
    Vec3 normal{0, 1, 0};      // ground normal
    Vec3 forwardDir{0, 0, 1};  // rolling direction on the ground
    Vec3 sidewaysDir{1, 0, 0};
    float force = 0;         // suspension force, N
    float forwardSlip = 0;   // slip ratio: positive when the tyre spins faster than the ground
    float sidewaysSlip = 0;  // slip angle, radians
    Collider* collider = nullptr;  // the ground collider
};

}  // namespace bd

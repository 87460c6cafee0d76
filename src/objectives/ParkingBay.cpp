#include "objectives/ParkingBay.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace bd {

bool ParkingBay::holds(const GameObject& vehicle, const Vec3& center, const Vec3& size) const {
    const GameObject& bay = gameObject();
    // 1. The axis: the bus's forward against the bay's, either way round, on the ground.
    Vec3 along = bay.inverseTransformPoint(vehicle.position() + vehicle.forward()) -
                 bay.inverseTransformPoint(vehicle.position());
    along.y = 0;
    if (magnitude(along) < 1e-4f) return false;
    along = normalized(along);
    const float angle = glm::degrees(std::acos(std::min(1.0f, std::fabs(along.z))));
    if (angle > maxAngle) return false;

    // 2. Every corner of the footprint within the lines, give or take the overhang.
    const float halfWidth = width * 0.5f + maxOverhang;
    for (float sx : {-0.5f, 0.5f}) {
        for (float sz : {-0.5f, 0.5f}) {
            const Vec3 corner = center + Vec3{size.x * sx, 0, size.z * sz};
            const Vec3 p = bay.inverseTransformPoint(vehicle.transformPoint(corner));
            if (std::fabs(p.x) > halfWidth) return false;
            if (p.z < -maxOverhang || p.z > length + maxOverhang) return false;
        }
    }
    return true;
}

void ParkingBay::describe(Describe<ParkingBay>& d) {
    d.field("width", &ParkingBay::width)
        .field("length", &ParkingBay::length)
        .field("maxOverhang", &ParkingBay::maxOverhang)
        .field("maxAngle", &ParkingBay::maxAngle);
}

}  // namespace bd

#include "platform/audio/Spatializer.h"

#include <algorithm>
#include <cmath>

namespace bd {

float Spatializer::distanceGain(float distance, float minDistance, float maxDistance) {
    const float near = std::max(minDistance, kNearestDistance);
    const float far = std::max(maxDistance, near);
    if (!(distance < far)) return 0;  // a far distance at the near one silences it all
    if (distance <= near) return 1;
    // The inverse-distance curve, lowered by its value at the far distance and stretched back
    // to 1 at the near one, so the sound fades out instead of stopping at the far distance.
    const float atFar = near / far;
    return (near / distance - atFar) / (1 - atFar);
}

VoicePlacement Spatializer::place(const Vec3& ear, const Quat& facing, const Vec3& source,
                                  float minDistance, float maxDistance) {
    const Vec3 offset = glm::inverse(facing) * (source - ear);  // in the listener's frame
    const float distance = glm::length(offset);
    const float gain = distanceGain(distance, minDistance, maxDistance);
    if (gain <= 0) return {0, 0, 0};
    if (!(distance > 1e-4f)) return {gain, gain, 0};  // at the listener: no direction
    const Vec3 dir = offset / distance;
    // Within the near distance the sound spreads towards both ears: a source at the listener's
    // head is heard in the middle.
    const float spread = std::min(1.0f, distance / std::max(minDistance, kNearestDistance));
    const float side = dir.x * spread;            // -1 left ... 1 right
    const float behind = std::max(0.0f, -dir.z);  // 0 in front or aside ... 1 straight behind
    const float g = gain * (1 - (1 - kBehindGain) * behind);
    VoicePlacement p;
    p.left = g * (1 - (1 - kFarEar) * std::max(0.0f, side));
    p.right = g * (1 - (1 - kFarEar) * std::max(0.0f, -side));
    p.muffle = behind * spread;
    return p;
}

}  // namespace bd

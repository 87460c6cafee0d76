#pragma once
// How a sound in the world is heard from the listener's place: quieter with distance (full
// up to the source's near distance, silent from its far distance on), louder in the ear that
// faces it, and from behind a little quieter and duller than from in front.
#include "platform/audio/Mixer.h"
#include "platform/core/Math.h"

namespace bd {

class Spatializer {
public:
    static constexpr float kFarEar = 0.25f;           // the other ear, for a source straight aside
    static constexpr float kBehindGain = 0.7f;        // a source straight behind, against in front
    static constexpr float kNearestDistance = 0.01f;  // a near distance never goes below this

    // The listener stands at `ear` looking along its +z with +x to its right.
    static VoicePlacement place(const Vec3& ear, const Quat& facing, const Vec3& source,
                                float minDistance, float maxDistance);
    // 1 within `minDistance`, falling as minDistance / distance does, and reaching 0 at
    // `maxDistance`.
    static float distanceGain(float distance, float minDistance, float maxDistance);
};

}  // namespace bd

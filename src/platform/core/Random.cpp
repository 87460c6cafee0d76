/*
 * Draws whole and real numbers from one engine that every draw advances, so results depend on the
 * seed and on the order of calls.
 */
#include "platform/core/Random.h"

namespace bd {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // This distribution includes both ends, so the excluded bound is lowered by one.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(engine_);
}

float Random::range(float a, float b) {
    if (a > b) std::swap(a, b);
    // 24 random bits over 2^24 - 1 steps reach both ends exactly.
    constexpr std::uint32_t kSteps = (1u << 24) - 1;
    std::uniform_int_distribution<std::uint32_t> d(0, kSteps);
    float t = static_cast<float>(d(engine_)) / static_cast<float>(kSteps);
    return a + (b - a) * t;
}

Random& Random::global() {
    static Random r(1);
    return r;
}

}  // namespace bd

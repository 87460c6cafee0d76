#pragma once
// Seedable random numbers. A whole-number range excludes its upper bound; a real range
// includes both bounds. One process-wide generator serves the game, so a run started with
// the same seed repeats.
#include <cstdint>
#include <random>

namespace bd {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}

    void seed(std::uint64_t s) { engine_.seed(s); }
    int range(int minInclusive, int maxExclusive);        // min when the range is empty
    float range(float minInclusive, float maxInclusive);  // either order
    float value() { return range(0.0f, 1.0f); }           // 0..1, both included

    // The game's shared generator.
    static Random& global();
    static void setSeed(std::uint64_t s) { global().seed(s); }

private:
    std::mt19937_64 engine_;
};

}  // namespace bd

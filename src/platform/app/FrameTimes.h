#pragma once
// How long the frames of a windowed run took, for its run report: each frame's time from its
// start to the next frame's start, and their count, median, 95th and 99th percentiles and
// longest, in milliseconds.
#include <nlohmann/json.hpp>
#include <vector>

namespace bd {

class FrameTimes {
public:
    void add(double milliseconds);
    int count() const { return static_cast<int>(ms_.size()); }
    // The frame time that `share` (0..1) of the frames take at most (nearest rank); 0 without
    // frames.
    double percentile(double share) const;
    double longest() const;
    // {"count", "medianMs", "p95Ms", "p99Ms", "maxMs"}, times rounded to a hundredth.
    nlohmann::ordered_json summary() const;

private:
    std::vector<double> ms_;
};

}  // namespace bd

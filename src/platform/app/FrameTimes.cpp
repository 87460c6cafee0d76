/*
 * Keeps each valid frame time in arrival order and works out the statistics only when asked,
 * sorting a copy for each percentile.
 */
#include "platform/app/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace bd {

void FrameTimes::add(double milliseconds) {
    if (std::isfinite(milliseconds) && milliseconds >= 0) ms_.push_back(milliseconds);
}

double FrameTimes::percentile(double share) const {
    if (ms_.empty()) return 0;
    std::vector<double> sorted = ms_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest time that at least this share of the frames do not exceed.
    double rank = std::ceil(std::clamp(share, 0.0, 1.0) * double(sorted.size()));
    // Ranks count from 1: for 10 frames, share 0.95 gives ceil(9.5) = 10, index 9. Share 0 gives
    // rank 0, which must not go below index 0.
    std::size_t at = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
    return sorted[std::min(at, sorted.size() - 1)];
}

double FrameTimes::longest() const {
    return ms_.empty() ? 0 : *std::max_element(ms_.begin(), ms_.end());
}

nlohmann::ordered_json FrameTimes::summary() const {
    auto r = [](double v) { return std::round(v * 100.0) / 100.0; };
    nlohmann::ordered_json j;
    j["count"] = count();
    j["medianMs"] = r(percentile(0.5));
    j["p95Ms"] = r(percentile(0.95));
    j["p99Ms"] = r(percentile(0.99));
    j["maxMs"] = r(longest());
    return j;
}

}  // namespace bd

/*
 * Gathers frame times into windows, judges each full window by its median and moves the rung
 * through step(), which starts a settling period. Until reset() gives a ladder, lowest_ is 0 and
 * the rung cannot move.
 */
#include "platform/app/FrameGovernor.h"

#include <algorithm>
#include <cmath>

namespace bd {

void FrameGovernor::reset(int rung, int lowest) {
    lowest_ = std::max(lowest, 0);
    rung_ = std::clamp(rung, 0, lowest_);
    clock_ = 0;
    settleUntil_ = settleSeconds;  // the first frames of a level are not its usual ones
    // Far in the past, so a first step down is not taken for the undoing of a step up.
    lastUpAt_ = -1e9;
    upWait_ = upAfterSeconds;
    roomTime_ = 0;
    starved_ = 0;
    roomAtTop_ = 0;
    windowTime_ = 0;
    window_.clear();
}

int FrameGovernor::addFrame(double milliseconds) {
    if (!std::isfinite(milliseconds) || milliseconds <= 0) return 0;
    clock_ += milliseconds / 1000;
    if (clock_ < settleUntil_) return 0;
    window_.push_back(milliseconds);
    windowTime_ += milliseconds / 1000;
    if (windowTime_ < windowSeconds) return 0;

    // The window's median: a single hitch does not move the quality.
    std::vector<double> sorted = window_;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double span = windowTime_;
    window_.clear();
    windowTime_ = 0;

    if (median > budgetMs * slowShare) {
        roomTime_ = 0;
        if (rung_ >= lowest_) {
            starved_ += span;
            return 0;
        }
        // With the defaults, repeated undone steps up make the wait 3, 6, 12, 24, 48, then 60
        // seconds; only reset() shortens it again.
        if (clock_ - lastUpAt_ < takenBackSeconds) {
            upWait_ = std::min(upWait_ * 2, longestUpWaitSeconds);
            lastUpAt_ = -1e9;  // that step up is paid for
        }
        return step(+1);
    }
    if (rung_ == 0) {
        if (median < budgetMs * roomShare) roomAtTop_ += span;
        return 0;
    }
    // A 0.5 s window that merely holds the budget adds 0.125 s, so a 3 s wait takes about 12 s.
    roomTime_ += median < budgetMs * roomShare ? span : span / holdingSlowdown;
    if (roomTime_ < upWait_) return 0;
    lastUpAt_ = clock_;
    return step(-1);
}

int FrameGovernor::step(int direction) {
    rung_ += direction;
    roomTime_ = 0;
    settleUntil_ = clock_ + settleSeconds;
    return direction;
}

}  // namespace bd

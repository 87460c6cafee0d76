#include "platform/core/FrameClock.h"

#include <algorithm>

namespace bd {

FrameClock::Tick FrameClock::advance(double realElapsed, double timeScale) {
    Tick tick;
    double elapsed = std::clamp(realElapsed, 0.0, maxDeltaTime);
    tick.deltaTime = elapsed * std::max(0.0, timeScale);
    accumulator_ += tick.deltaTime;
    // A small tolerance so that a 0.02 s frame runs exactly one 0.02 s step.
    const double eps = 1e-9;
    while (accumulator_ + eps >= fixedStep && tick.fixedSteps < maxStepsPerFrame) {
        accumulator_ -= fixedStep;
        ++tick.fixedSteps;
    }
    if (accumulator_ < 0) accumulator_ = 0;
    if (accumulator_ >= fixedStep) accumulator_ = 0;  // could not catch up: drop the rest
    return tick;
}

}  // namespace bd

/*
 * Takes timed samples of one object's placement on physics steps and appends them to a growing
 * list. The first step with an empty list samples at once; later steps wait for the interval.
 */
#include "platform/carkit/RouteRecorder.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace bd {

void RouteRecorder::fixedUpdate() {
    if (!recording) return;
    GameObject* t = target ? target.get() : &gameObject();
    float now = Time::timeSinceLevelLoad();
    // Half a physics step of slack, so an interval of a whole number of steps is kept exactly.
    if (!samples_.empty() && now - samples_.back().time < interval - 0.5f * Time::fixedDeltaTime())
        return;
    // The next sample's number equals the count held, so a limit of 3 admits samples 0, 1 and 2.
    // The flag keeps the warning to one instead of one per step.
    if (currentIndex() >= maxSamples) {
        if (!warnedFull_) {
            Log::warning("route recorder \"" + gameObject().path() + "\" is full at " +
                         std::to_string(maxSamples) + " samples; it stops recording");
            warnedFull_ = true;
        }
        return;
    }
    samples_.push_back({now, t->position(), t->rotation()});
}

void RouteRecorder::describe(Describe<RouteRecorder>& d) {
    d.field("target", &RouteRecorder::target)
        .field("interval", &RouteRecorder::interval)
        .field("maxSamples", &RouteRecorder::maxSamples)
        .field("recording", &RouteRecorder::recording);
}

}  // namespace bd

/*
 * Replays a copied stretch of samples by moving its own object along them. activate fills the
 * route and resets the clock, update advances the clock by scaled frame time, and place turns the
 * clock into a pose between two neighbouring samples. Nothing moves until activate has found at
 * least one sample.
 */
#include "platform/carkit/GhostCar.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace bd {

bool GhostCar::activate(const RouteRecorder& record, int startIndex, int endIndex) {
    const auto& all = record.samples();
    int first = std::clamp(startIndex, 0, static_cast<int>(all.size()));
    // Clamping against first keeps the range from running backwards: 8 to 5 becomes the empty
    // stretch 8 to 8.
    int last = std::clamp(endIndex, first, static_cast<int>(all.size()));
    route_.assign(all.begin() + first, all.begin() + last);
    start_ = first;
    end_ = last;
    clock_ = 0;
    segment_ = 0;
    playing_ = !route_.empty();
    if (!playing_) return false;
    gameObject().setActive(true);
    place();
    return true;
}

void GhostCar::update() {
    if (!playing_) return;
    clock_ += Time::deltaTime() * playbackSpeed;
    const float length = route_.back().time - route_.front().time;
    if (clock_ > length) {
        if (!loop || length <= 0) {
            playing_ = false;
            world().destroy(&gameObject());
            return;
        }
        // Whole laps drop off and the remainder carries over: 23 s on a 10 s stretch leaves 3 s.
        // The segment restarts too, because place only searches forward.
        clock_ -= length * static_cast<float>(static_cast<int>(clock_ / length));
        segment_ = 0;
    }
    place();
}

void GhostCar::place() {
    const float t = route_.front().time + clock_;
    while (segment_ + 1 < route_.size() && route_[segment_ + 1].time <= t) ++segment_;
    const RouteSample& a = route_[segment_];
    if (segment_ + 1 >= route_.size()) {
        gameObject().setPositionAndRotation(a.position, a.rotation);
        return;
    }
    const RouteSample& b = route_[segment_ + 1];
    float span = b.time - a.time;
    // For samples at 2.0 s and 2.5 s, t = 2.1 gives 0.2 of the way.
    float f = span > 0 ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 1.0f;
    gameObject().setPositionAndRotation(lerp(a.position, b.position, f),
                                        slerp(a.rotation, b.rotation, f));
}

void GhostCar::describe(Describe<GhostCar>& d) {
    d.field("loop", &GhostCar::loop).field("playbackSpeed", &GhostCar::playbackSpeed);
}

}  // namespace bd

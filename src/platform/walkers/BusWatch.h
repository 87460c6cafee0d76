#pragma once
// The walkers' eye on the bus: its footprint on the ground and its motion, and whether it is
// coming at a point within a few seconds.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bd {

class GameObject;
class World;

class BusWatch {
public:
    // Looks for the bus (tag "Bus") at most once a second until found, and measures it.
    void update(const World& world);

    bool present() const { return present_; }
    Vec3 center() const { return (rear_ + front_) * 0.5f; }
    Vec3 velocity() const { return velocity_; }
    Vec3 forward() const { return normalized(front_ - rear_); }
    // Metres from the footprint, as it stands `seconds` from now at its present velocity.
    float distanceAt(const Vec3& p, float seconds) const;
    // The nearest the footprint comes to `p` over the next `seconds` at its present velocity.
    float closestApproach(const Vec3& p, float seconds) const;
    // Whether the footprint, widened by `margin`, reaches `p` within `seconds` at its present
    // velocity.
    bool comingAt(const Vec3& p, float margin, float seconds) const;

private:
    Ref<GameObject> bus_;
    double nextSearch_ = 0;
    bool present_ = false;
    Vec3 localMin_{-1.3f, 0, -6}, localMax_{1.3f, 0, 6};
    Vec3 rear_{0, 0, 0}, front_{0, 0, 1};
    float halfWidth_ = 1.3f;
    Vec3 velocity_{0, 0, 0};
};

}  // namespace bd

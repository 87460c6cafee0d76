/*
 * Keeps a flat picture of the bus and answers distance questions from it. On finding the bus,
 * update measures its colliders into a box in its own frame; each later call turns that box into a
 * world segment from rear to front with a half width, and reads the velocity. The queries slide
 * the segment along that velocity, so they are as fresh as the last update and foresee no turning.
 */
#include "platform/walkers/BusWatch.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace bd {

namespace {

float pointSegmentDistance(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len2 = dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
    return distance(p, a + ab * t);
}

}  // namespace

void BusWatch::update(const World& world) {
    if (!bus_ && world.time().time >= nextSearch_) {
        nextSearch_ = world.time().time + 1;
        // The tag may be on a child as well as its parent, so the loop below climbs to the top of
        // an unbroken run of tagged objects.
        GameObject* o = world.findWithTag("Bus");
        while (o && o->parent() && o->parent()->tag == "Bus") o = o->parent();
        if (o) {
            bus_ = o;
            // Its footprint in its own frame, from its solid colliders.
            bool any = false;
            for (Collider* c : o->getComponentsInChildren<Collider>()) {
                if (c->isTrigger) continue;
                const Bounds b = c->bounds();
                // The bits of k choose max or min on x, y and z: k = 5 gives max x, min y, max z.
                for (int k = 0; k < 8; ++k) {
                    const Vec3 corner{k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y,
                                      k & 4 ? b.max().z : b.min().z};
                    const Vec3 l = o->inverseTransformPoint(corner);
                    // The first corner replaces the default box; with no solid collider the
                    // default stays.
                    localMin_ = any ? glm::min(localMin_, l) : l;
                    localMax_ = any ? glm::max(localMax_, l) : l;
                    any = true;
                }
            }
        }
    }
    GameObject* o = bus_.get();
    present_ = o && o->activeInHierarchy();
    if (!present_) return;
    const float cx = (localMin_.x + localMax_.x) / 2;
    rear_ = o->transformPoint({cx, 0, localMin_.z});
    front_ = o->transformPoint({cx, 0, localMax_.z});
    rear_.y = front_.y = 0;
    halfWidth_ = (localMax_.x - localMin_.x) / 2;
    auto* body = o->getComponent<Rigidbody>();
    velocity_ = body ? body->velocity() : Vec3{0, 0, 0};
    velocity_.y = 0;
}

float BusWatch::distanceAt(const Vec3& p, float seconds) const {
    if (!present_) return 1e9f;
    const Vec3 shift = velocity_ * seconds;
    Vec3 q = p;
    q.y = 0;
    // Taking the half width off a segment distance rounds the ends: with ends 6 m from the centre
    // and half width 1.3, a point 8 m ahead is 0.7 m away.
    return std::max(0.0f, pointSegmentDistance(q, rear_ + shift, front_ + shift) - halfWidth_);
}

float BusWatch::closestApproach(const Vec3& p, float seconds) const {
    if (!present_) return 1e9f;
    // The footprint at moments half a metre of its travel apart, so it steps over nobody.
    const float speed = magnitude(velocity_);
    // At 10 m/s over 2 s this gives 41 samples, about 0.49 m apart.
    const int samples = std::clamp(int(speed * seconds / 0.5f) + 1, 1, 64);
    float nearest = distanceAt(p, 0);
    for (int i = 1; i <= samples; ++i)
        nearest = std::min(nearest, distanceAt(p, seconds * float(i) / samples));
    return nearest;
}

bool BusWatch::comingAt(const Vec3& p, float margin, float seconds) const {
    return present_ && closestApproach(p, seconds) <= margin;
}

}  // namespace bd

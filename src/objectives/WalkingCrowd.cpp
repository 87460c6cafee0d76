/*
 * Moves copies of one figure round closed loops by tracking a distance along each loop. start()
 * keeps the routes that have length and gives each walker a route index, a distance and a signed
 * speed. update() adds speed times frame time to the distance, and place() turns it into a
 * position and a facing through WalkRoute::at. Walkers hold indices into `routes`, so its order
 * and size must not change after start().
 */
#include "objectives/WalkingCrowd.h"

#include <cmath>

#include "objectives/AIPeople.h"
#include "objectives/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace bd {

float WalkRoute::length() const {
    float total = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The modulo joins the last corner back to the first, so two points 10 apart make a loop
        // of length 20.
        total += glm::length(points[(i + 1) % points.size()] - points[i]);
    }
    return total;
}

Vec3 WalkRoute::at(float along) const {
    if (points.empty()) return Vec3(0);
    const float total = length();
    if (total <= 0) return points.front();
    float d = std::fmod(along, total);
    // fmod keeps the sign of its input, so a walker going backwards needs this: -3 on a loop of 40
    // becomes 37.
    if (d < 0) d += total;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec3 a = points[i], b = points[(i + 1) % points.size()];
        const float side = glm::length(b - a);
        // On a square of side 10, 25 loses two sides and stops halfway along the third. Repeated
        // corners have side 0 and are passed over, which avoids dividing by zero.
        if (d <= side && side > 0) return a + (b - a) * (d / side);
        d -= side;
    }
    // Rounding can leave a tiny remainder after the last side; the loop ends where it began.
    return points.front();
}

void WalkRoute::describe(Describe<WalkRoute>& d) {
    d.field("points", &WalkRoute::points);
}

void WalkingCrowd::describe(Describe<WalkingCrowd>& d) {
    d.field("figure", &WalkingCrowd::figure)
        .field("count", &WalkingCrowd::count)
        .field("minSpeed", &WalkingCrowd::minSpeed)
        .field("maxSpeed", &WalkingCrowd::maxSpeed)
        .field("routes", &WalkingCrowd::routes);
}

void WalkingCrowd::start() {
    std::vector<int> usable;
    for (std::size_t i = 0; i < routes.size(); ++i) {
        if (routes[i].points.size() >= 2 && routes[i].length() > 0) {
            usable.push_back(static_cast<int>(i));
        } else {
            Log::warning(Log::cat("WalkingCrowd on ", gameObject().name, ": route ", i,
                                  " needs two or more distinct points; skipped"));
        }
    }
    if (!figure || usable.empty() || count <= 0) return;
    Random& random = Random::global();
    for (int i = 0; i < count; ++i) {
        Walker w;
        // Deals walkers out in turn: with usable routes 0 and 2, walkers 0, 1, 2 get routes 0, 2,
        // 0.
        w.route = usable[static_cast<std::size_t>(i) % usable.size()];
        w.along = random.range(0.0f, routes[w.route].length());
        w.speed = random.range(minSpeed, maxSpeed) * (i % 2 ? -1.0f : 1.0f);
        GameObject* o = world().instantiate(figure, &gameObject());
        if (!o) continue;
        // Only walking: a wave or a look at the phone would stop the walking pose.
        if (auto* people = o->getComponent<AIPeople>()) people->setEnabled(false);
        if (auto* animator = o->getComponent<Animator>()) animator->SetBool("isWalking", true);
        w.figure = o;
        place(w);
        walkers_.push_back(w);
    }
}

void WalkingCrowd::update() {
    // A paused world stands still, the walkers with it.
    if (Physics::paused()) return;
    const float dt = Time::deltaTime();
    for (Walker& w : walkers_) {
        // A walker the bus knocked down stays where it fell.
        GameObject* o = w.figure.get();
        const Animator* animator = o ? o->getComponent<Animator>() : nullptr;
        if (animator && animator->GetBool("isDead")) continue;
        w.along += w.speed * dt;
        place(w);
    }
}

// Puts the figure at its place on its loop, facing the way it walks.
void WalkingCrowd::place(Walker& w) const {
    GameObject* o = w.figure.get();
    if (!o) return;
    const WalkRoute& r = routes[w.route];
    const Vec3 here = r.at(w.along);
    const Vec3 ahead = r.at(w.along + (w.speed < 0 ? -0.5f : 0.5f));
    o->setPosition(here);
    // Looking at a point of equal height keeps the figure upright; when both points coincide there
    // is no direction to face, so the old one stays.
    if (glm::length(ahead - here) > 1e-4f) o->lookAt(Vec3(ahead.x, here.y, ahead.z));
}

}  // namespace bd

// The traffic's start, its pools, the start-up hand-over, spawning and recycling, lights and
// crossings. The driving itself is in TrafficSystemDrive.cpp.
#include "platform/traffic/TrafficSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/store/SaveStore.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficLightPost.h"

namespace bd {

void TrafficPool::describe(Describe<TrafficPool>& d) {
    d.field("name", &TrafficPool::name).field("templates", &TrafficPool::templates);
}

void TrafficSystem::describe(Describe<TrafficSystem>& d) {
    d.field("pools", &TrafficSystem::pools)
        .field("defaultDensity", &TrafficSystem::defaultDensity)
        .field("lightPostTemplate", &TrafficSystem::lightPostTemplate)
        .field("loadingTarget", &TrafficSystem::loadingTarget)
        .field("loadingOperation", &TrafficSystem::loadingOperation)
        .field("stuckSeconds", &TrafficSystem::stuckSeconds)
        .field("respawnInterval", &TrafficSystem::respawnInterval)
        .field("busClearance", &TrafficSystem::busClearance)
        .field("gapTime", &TrafficSystem::gapTime)
        .field("standingGap", &TrafficSystem::standingGap);
}

TrafficSystem* TrafficSystem::find(const World& world) {
    return world.findObjectOfType<TrafficSystem>();
}

bool TrafficSystem::willHandOver(const World& world) {
    TrafficSystem* t = find(world);
    return t && t->isActiveAndEnabled() && t->loadingTarget && !t->handedOver_;
}

int TrafficSystem::activeCars() const {
    return int(std::count_if(cars_.begin(), cars_.end(), [](const Car& c) { return c.active; }));
}

LightColour TrafficSystem::laneLight(int lane) const {
    return graph_.lightFor(lane, world().time().time);
}

// ---- start ---------------------------------------------------------------------------------

void TrafficSystem::start() {
    // The density is read once, when the level starts: a change applies from the next level.
    density_ = SaveStore::instance().getInt("TrafficDensity", defaultDensity);
    const int share = SaveStore::instance().getIntWithin("CrowdShare", 100, 10, 100);
    // Rounds to the nearest car, halves upward: density 10 at a share of 25 gives 2.5, so 3 cars.
    // The floor of 1 asks for a car per pool even at density 0.
    perPool_ = std::max(1, static_cast<int>(std::lround(density_ * share / 100.0)));
    graph_.build(world());
    // Both tables are sized from the built graph, so build has to come first. enterCrossing and
    // leaveCrossing ignore indices beyond crossingUsers_, which is empty until here.
    crossingUsers_.assign(graph_.crossings.size(), 0);
    onSegment_.assign(graph_.segments.size(), {});
    makeCars();
    putUpLightPosts();
    showLights();
}

void TrafficSystem::makeCars() {
    for (std::size_t p = 0; p < pools.size(); ++p) {
        const TrafficPool& pool = pools[p];
        if (pool.templates.empty()) {
            Log::warning("traffic: pool \"" + pool.name + "\" has no car templates; skipped");
            continue;
        }
        for (int i = 0; i < perPool_; ++i) {
            // Takes the templates in turn: with 3 templates and 5 cars the indices run 0, 1, 2, 0,
            // 1. With fewer cars than templates the last ones go unused.
            const Template& t = pool.templates[std::size_t(i) % pool.templates.size()];
            GameObject* o = world().instantiate(t, &gameObject());
            TrafficCar* tc = o ? o->getComponent<TrafficCar>() : nullptr;
            if (!tc) {
                Log::warning("traffic: template \"" + t.name() + "\" makes no TrafficCar; skipped");
                if (o) world().destroy(o);
                continue;
            }
            o->setActive(false);
            Car c;
            c.car = tc;
            c.pool = int(p);
            cars_.push_back(c);
        }
    }
}

void TrafficSystem::putUpLightPosts() {
    if (!lightPostTemplate) return;
    for (std::size_t lane = 0; lane < graph_.segments.size(); ++lane) {
        const LaneGraph::Segment& seg = graph_.segments[lane];
        if (!seg.isLane || seg.lightGroup < 0) continue;
        Vec3 dir = normalized(seg.points.back() - seg.points.front());
        // A quarter turn of the lane's direction on the ground: heading (0, 0, 1) gives right (1,
        // 0, 0). On a curved lane the direction is that of the chord from its first point to its
        // last.
        Vec3 right{dir.z, 0, -dir.x};
        // On the pavement at the corner, clear of the sweep of a long bus turning there.
        Vec3 at = seg.points.back() + right * 4.3f - dir * 1.2f;
        at.y = seg.height.empty() ? 0 : seg.height.back();
        GameObject* o =
            world().instantiate(lightPostTemplate, at, lookRotation(-dir), &gameObject());
        auto* post = o ? o->getComponent<TrafficLightPost>() : nullptr;
        if (!post) continue;
        // posts_ and postLane_ grow together: the same index in both gives a post and the lane
        // whose light it shows.
        posts_.push_back(post);
        postLane_.push_back(int(lane));
    }
}

// ---- the end of the first frame: start-up cars, then the hand-over -------------------------

void TrafficSystem::lateUpdate() {
    // The work below runs once. The bus has to be found and measured before the placement, which
    // keeps the cars clear of it.
    if (handedOver_) return;
    findBus();
    measureBus();
    placeStartupCars();
    handOver();
}

void TrafficSystem::placeStartupCars() {
    std::vector<int> order(graph_.spawnSlots.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    Random& rnd = Random::global();
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[rnd.range(0, int(i))]);
    std::size_t next = 0;
    for (Car& car : cars_) {
        TrafficCar* tc = car.car.get();
        if (!tc) continue;
        // next carries on from car to car, so each slot is tried at most once, and one refused to
        // a car is not offered to the following cars. When the slots run out, the remaining cars
        // stay inactive and respawn can pick them up later.
        while (next < order.size()) {
            const LaneGraph::SpawnSlot& slot = graph_.spawnSlots[order[next++]];
            Vec3 fwd;
            Vec3 p = graph_.pointAt(slot.segment, slot.s);
            const Vec3 road = graph_.roadPointAt(slot.segment, slot.s, &fwd);
            if (bus_.present && distance(p, (bus_.rear + bus_.front) * 0.5f) < busClearance)
                continue;
            if (!spaceFree(road, fwd, tc->length(), tc->width())) continue;
            place(car, slot.segment, slot.s);
            break;
        }
    }
    sortCars();
}

void TrafficSystem::handOver() {
    // Set before the message goes out, so a receiver that asks willHandOver meanwhile gets false.
    // It is set without a target too, because it also ends the work in lateUpdate and opens
    // respawn.
    handedOver_ = true;
    if (GameObject* target = loadingTarget.get()) target->sendMessage(loadingOperation);
}

// ---- placing, recycling, respawning --------------------------------------------------------

void TrafficSystem::place(Car& car, int segment, float s) {
    TrafficCar* tc = car.car.get();
    if (!tc) return;
    release(car);
    car.active = true;
    car.speed = 0;
    car.still = 0;
    car.lastMoved = world().time().time;
    car.committed = false;
    enterSegment(car, segment, s);
    tc->resetForSpawn();
    tc->gameObject().setActive(true);
    pose(car);
}

void TrafficSystem::recycle(Car& car) {
    release(car);
    car.active = false;
    car.speed = 0;
    car.still = 0;
    ++recycled_;
    if (TrafficCar* tc = car.car.get()) tc->gameObject().setActive(false);
}

void TrafficSystem::respawn() {
    const double now = world().time().time;
    if (now < nextRespawn_ || graph_.spawnSlots.empty()) return;
    // Booked before the search, so a try that finds no car or no place also waits the full
    // interval. At most one car returns per try.
    nextRespawn_ = now + respawnInterval;
    auto waiting =
        std::find_if(cars_.begin(), cars_.end(), [](const Car& c) { return !c.active && c.car; });
    if (waiting == cars_.end()) return;
    TrafficCar* tc = waiting->car.get();
    Random& rnd = Random::global();
    // Twelve random slots are tried, possibly the same one twice, which bounds the work of a step
    // when the streets are full or in view.
    for (int attempt = 0; attempt < 12; ++attempt) {
        const auto& slot = graph_.spawnSlots[rnd.range(0, int(graph_.spawnSlots.size()))];
        Vec3 fwd;
        Vec3 p = graph_.pointAt(slot.segment, slot.s);
        const Vec3 road = graph_.roadPointAt(slot.segment, slot.s, &fwd);
        if (inSight(road)) continue;
        if (bus_.present && distance(p, (bus_.rear + bus_.front) * 0.5f) < busClearance) continue;
        bool crowded = false;
        for (const Car& other : cars_) {
            if (!other.active || !other.car) continue;
            Vec3 q = other.car->gameObject().position();
            q.y = 0;
            // Centre to centre: a car of 4.5 m needs the others at least 12.5 m away. The height
            // is dropped first so that the distance is measured on the ground.
            crowded |= distance(q, p) < tc->length() + 8;
        }
        if (crowded || !spaceFree(road, fwd, tc->length(), tc->width())) continue;
        place(*waiting, slot.segment, slot.s);
        ++respawned_;
        return;
    }
}

bool TrafficSystem::inSight(const Vec3& p) const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Vec3 eye = cam->gameObject().position();
    const float d = distance(eye, p);
    if (d < 30) return true;  // close by, whichever way the player looks
    if (d > cam->farClipPlane + 5) return false;
    // The widest screen the game runs on, so no aspect sees a car appear.
    Frustum view(cam->projectionMatrix(2.4f) * cam->viewMatrix());
    return view.intersects(Bounds::fromMinMax(p - Vec3{2.5f, 0, 2.5f}, p + Vec3{2.5f, 2.5f, 2.5f}));
}

bool TrafficSystem::spaceFree(const Vec3& p, const Vec3& forward, float length, float width) const {
    // A box of the car's footprint, a little larger, lowered from above down to just over the
    // ground: whatever it meets stands where the car would.
    const Vec3 half{width / 2 + 0.4f, 0.6f, length / 2 + 0.8f};
    const float from = 10;
    // The box starts with its centre 10 m up and sinks 10 - 0.6 - 0.15 = 9.25 m. That leaves its
    // underside 0.15 m above the point, so a flat road below is not taken for an obstacle.
    for (const RaycastHit& hit :
         Physics::boxCastAll(p + Vec3{0, from, 0}, half, {0, -1, 0}, lookRotation(forward),
                             from - half.y - 0.15f)) {
        if (hit.collider && hit.collider->isTrigger) continue;
        return false;
    }
    return true;
}

// ---- the bus -------------------------------------------------------------------------------

void TrafficSystem::findBus() {
    // Searches at most once per game second until a bus turns up; while busObject_ is set there is
    // nothing more to do.
    if (busObject_ || world().time().time < nextBusSearch_) return;
    nextBusSearch_ = world().time().time + 1;
    GameObject* o = world().findWithTag("Bus");
    while (o && o->parent() && o->parent()->tag == "Bus") o = o->parent();
    // The climb ends at the topmost of an unbroken chain of parents tagged "Bus", so the footprint
    // takes in the whole vehicle when its parts carry the tag too.
    if (!o) return;
    busObject_ = o;
    // Its footprint in its own frame, from its solid colliders.
    bool any = false;
    Vec3 lo{0, 0, 0}, hi{0, 0, 0};
    for (Collider* c : o->getComponentsInChildren<Collider>()) {
        if (c->isTrigger) continue;
        Bounds b = c->bounds();
        for (int k = 0; k < 8; ++k) {
            Vec3 corner{k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y,
                        k & 4 ? b.max().z : b.min().z};
            Vec3 l = o->inverseTransformPoint(corner);
            // The first corner sets both ends, since starting from the zero vector would pull the
            // bus's origin into the box.
            lo = any ? glm::min(lo, l) : l;
            hi = any ? glm::max(hi, l) : l;
            any = true;
        }
    }
    // With no solid collider the footprint from the header stays: 2.6 m wide and 12 m long.
    if (any) {
        busLocalMin_ = lo;
        busLocalMax_ = hi;
    }
}

void TrafficSystem::measureBus() {
    GameObject* o = busObject_.get();
    // The other fields of bus_ keep their last values while the bus is absent, so readers have to
    // check present first.
    bus_.present = o && o->activeInHierarchy();
    if (!bus_.present) return;
    // The centre line joins the middles of the two ends: the default box gives local (0, 0, -6)
    // and (0, 0, 6), with a half width of 1.3.
    const float cx = (busLocalMin_.x + busLocalMax_.x) / 2;
    Vec3 rear = o->transformPoint({cx, 0, busLocalMin_.z});
    Vec3 front = o->transformPoint({cx, 0, busLocalMax_.z});
    rear.y = front.y = 0;
    bus_.rear = rear;
    bus_.front = front;
    bus_.halfWidth = (busLocalMax_.x - busLocalMin_.x) / 2;
    auto* body = o->getComponent<Rigidbody>();
    bus_.velocity = body ? body->velocity() : Vec3{0, 0, 0};
}

// ---- lights and crossings ------------------------------------------------------------------

void TrafficSystem::showLights() {
    for (std::size_t i = 0; i < posts_.size(); ++i) {
        if (TrafficLightPost* post = posts_[i].get()) post->show(laneLight(postLane_[i]));
    }
}

bool TrafficSystem::walkSignal(int crossing) const {
    if (crossing < 0 || crossing >= int(graph_.crossings.size())) return false;
    return graph_.walkLight(crossing, world().time().time);
}

void TrafficSystem::enterCrossing(int crossing) {
    // Counts walkers rather than setting a flag: with two on the crossing, the first to leave
    // brings it to 1 and the cars still wait. Each entry needs one matching leave, or the crossing
    // stays occupied.
    if (crossing >= 0 && crossing < int(crossingUsers_.size())) ++crossingUsers_[crossing];
}

void TrafficSystem::leaveCrossing(int crossing) {
    // An unmatched leave stops at 0, so it cannot cancel a later walker's entry.
    if (crossing >= 0 && crossing < int(crossingUsers_.size()) && crossingUsers_[crossing] > 0)
        --crossingUsers_[crossing];
}

bool TrafficSystem::someoneOnCrossing(int crossing) const {
    return crossing >= 0 && crossing < int(crossingUsers_.size()) && crossingUsers_[crossing] > 0;
}

// ---- each physics step ---------------------------------------------------------------------

void TrafficSystem::fixedUpdate() {
    const float dt = float(world().time().fixedDeltaTime);
    findBus();
    measureBus();
    // Has to come before drive, which looks up the car ahead in these per-segment lists and relies
    // on their order along the lane.
    sortCars();
    drive(dt);
    // Before the hand-over the inactive cars are still waiting for placeStartupCars, so respawn
    // leaves them alone.
    if (handedOver_) respawn();
    showLights();
}

}  // namespace bd

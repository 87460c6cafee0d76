#include "tools/DriverBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "level/GameManager.h"
#include "objectives/AutoBarrier.h"
#include "objectives/BusStop.h"
#include "objectives/Secret.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/WheelCollider.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/walkers/WalkerSystem.h"
#include "tools/RouteGraph.h"
#include "vehicle/InputManager.h"
#include "vehicle/WheelDrive.h"

namespace bd {

namespace {

constexpr float kStopAvoidance = 2000;  // extra metres for a lane through a stop's zone
constexpr float kStopLaneReach = 3;     // a lane this near a stop's zone passes through it
constexpr float kBoomMargin = 1.0f;     // room kept beside the bus from a boom, m
constexpr float kHillGrade = 0.03f;     // a bus pitched more than this stands on a hill
constexpr float kRoadFacing = 0.85f;    // a hit facing up this much is road, not in the way
constexpr float kStuckSeconds = 2;      // wanting to move but standing this long: back off
constexpr float kReverseSeconds = 3;    // how long the bus backs off
constexpr float kBoardingTimeout = 40;  // the longest the bot waits in a stop's zone

// A route point turning less than this is no corner.
constexpr float kStraightOn = 1 * kDeg2Rad;

Vec3 flat(Vec3 v) {
    v.y = 0;
    return v;
}

float segmentDistance(const Vec3& p, const Vec3& a, const Vec3& b, float& t) {
    Vec3 ab = flat(b - a);
    float len2 = glm::dot(ab, ab);
    t = len2 > 1e-6f ? glm::dot(flat(p - a), ab) / len2 : 1.0f;
    float tc = std::clamp(t, 0.0f, 1.0f);
    return magnitude(flat(p - (a + ab * tc)));
}

// The bus's physical speed, m/s, from its displayed speed.
float physicalSpeed(const WheelDrive& bus) {
    float unit = bus.speedDisplay == bus.mph ? 2.237f : 3.6f;
    float smoothing = bus.velocitySmoothing > 0 ? bus.velocitySmoothing : 1;
    return bus.currentSpeed / (unit * smoothing);
}

GameObject* stopZone(BusStop& stop) {
    return stop.gameObject().find("Trigger");
}

}  // namespace

DriverBot* DriverBot::enable(const std::string& mode) {
    const std::string secretPrefix = "secret:";
    const bool secret = mode.starts_with(secretPrefix) && mode.size() > secretPrefix.size();
    if (mode != "park" && mode != "stops" && !secret) {
        Log::error(
            Log::cat("driver bot: unknown mode \"", mode, "\" (park, stops or secret:NAME)"));
        return nullptr;
    }
    World& world = World::current();
    GameObject* obj = world.createObject("DriverBot");
    auto* bot = obj->addComponent<DriverBot>();
    bot->mode = secret ? "park" : mode;
    if (secret) bot->secretName = mode.substr(secretPrefix.size());
    return bot;
}

void DriverBot::update() {
    GameManager* gm = GameManager::ins;
    WheelDrive* bus = gm ? gm->bus.get() : nullptr;
    if (!bus || !GameManager::isRunning()) {
        controls_ = {};
        status = gm && gm->gameState != GameState::Running ? "level not running" : "no bus";
        return;
    }
    // The secret collected (gone from the scene), or passed by without it: on to the bay.
    if (planned_ && !secretName.empty() && (!secret_ || finished_)) {
        if (secret_) Log::error(Log::cat("driver bot: missed the secret ", secretName));
        secretName.clear();
        planned_ = false;
    }
    if (!planned_ && !plan(*bus)) {
        controls_ = {0, 1, 0};
        return;
    }
    controls_ = drive(*bus);
}

void DriverBot::lateUpdate() {
    // After the pedals and the steering control: the bot's hands are the last on the controls.
    if (GameManager::isRunning()) write(controls_);
}

void DriverBot::write(const Controls& c) {
    InputManager* in = InputManager::ins;
    if (!in) return;
    in->gear = c.gear;
    in->gasInputMobile = std::clamp(c.gas, 0.0f, 1.0f);
    in->brakeInputMobile = std::clamp(c.brake, 0.0f, 1.0f);
    in->steeringInputMobile = std::clamp(c.steer, -1.0f, 1.0f);
}

void DriverBot::measure(WheelDrive& bus) {
    // The axles from the wheels, the nose from the body's box, the tightest curve from both.
    GameObject& me = bus.gameObject();
    float front = -1e9f, rear = 1e9f;
    for (WheelCollider* w : bus.getWheels()) {
        float z = me.inverseTransformPoint(w->gameObject().position()).z;
        front = std::max(front, z);
        rear = std::min(rear, z);
    }
    axles_ = front - rear > 1 ? front - rear : wheelBase;
    nose_ = 6.0f;
    if (auto* box = me.getComponent<BoxCollider>()) {
        nose_ = box->center.z + box->size.z / 2;
        halfWidth_ = box->size.x / 2;
    }
    float lock = std::clamp(bus.maxAngle, 10.0f, 60.0f) * kDeg2Rad;
    radius_ = std::max(turnRadius, 1.15f * axles_ / std::tan(lock));
}

bool DriverBot::plan(WheelDrive& bus) {
    measure(bus);
    RouteGraph* graph = world().findObjectOfType<RouteGraph>();
    if (!graph) {
        status = "no route graph in the scene";
        return false;
    }
    bool ok = false;
    if (mode == "stops") {
        ok = planNextStop(bus, *graph);
    } else {
        ok = planSecret(bus, *graph) || planPark(bus, *graph);
    }
    if (!ok) return false;
    // Points closer than half a metre are one point.
    std::vector<Vec3> points;
    std::vector<float> limits;
    for (std::size_t i = 0; i < route_.size(); ++i) {
        if (!points.empty() && distance(points.back(), route_[i]) < 0.5f) {
            limits.back() = std::min(limits.back(), speedLimit_[i]);
            continue;
        }
        points.push_back(route_[i]);
        limits.push_back(speedLimit_[i]);
    }
    route_ = std::move(points);
    speedLimit_ = std::move(limits);
    if (route_.size() < 2) {
        status = "already there";
        return false;
    }
    roundCorners();
    segment_ = 0;
    planned_ = true;
    finished_ = false;
    slowSince_ = -1;
    return true;
}

std::vector<Vec3> DriverBot::routeTo(WheelDrive& bus, RouteGraph& graph, const Vec3& goal,
                                     bool avoidStops, const RouteGraph::Link* lastLane) {
    std::vector<Vec3> zones;
    if (avoidStops) {
        for (BusStop* s : world().findObjectsOfType<BusStop>()) {
            if (GameObject* z = stopZone(*s)) zones.push_back(z->position());
        }
    }
    auto extra = [&](const RouteGraph::Link& l) {
        Vec3 a = graph.laneStart(l);
        Vec3 b = graph.laneEnd(l);
        for (const Vec3& z : zones) {
            float t = 0;
            if (segmentDistance(z, a, b, t) < kStopLaneReach && t > 0 && t < 1)
                return kStopAvoidance;
        }
        return 0.0f;
    };
    auto length = [&](const std::vector<int>& chain) {
        float sum = 0;
        for (std::size_t i = 1; i < chain.size(); ++i) {
            RouteGraph::Link l;
            if (graph.findLink(chain[i - 1], chain[i], l)) {
                sum += distance(graph.laneStart(l), graph.laneEnd(l)) + extra(l);
            }
        }
        return sum;
    };

    Vec3 at = bus.gameObject().position();
    RouteGraph::Link start;
    float startAlong = 0;
    if (!graph.nearestLane(at, bus.gameObject().forward(), start, startAlong)) return {};

    // The lanes that pass nearest the goal (a street's two lanes differ; a path's two
    // directions are the same line, and the cheaper way in decides).
    std::vector<RouteGraph::Link> candidates;
    if (lastLane) {
        candidates.push_back(*lastLane);
    } else {
        float nearest = std::numeric_limits<float>::infinity();
        std::vector<std::pair<float, RouteGraph::Link>> all;
        for (const RouteGraph::Link& l : graph.links()) {
            float t = 0;
            float d = segmentDistance(goal, graph.laneStart(l), graph.laneEnd(l), t);
            all.push_back({d, l});
            nearest = std::min(nearest, d);
        }
        for (const auto& [d, l] : all) {
            if (d <= nearest + 0.5f) candidates.push_back(l);
        }
    }

    float best = std::numeric_limits<float>::infinity();
    std::vector<int> bestChain;
    Vec3 bestGoal = goal;
    for (const RouteGraph::Link& lane : candidates) {
        Vec3 a = graph.laneStart(lane);
        Vec3 b = graph.laneEnd(lane);
        float t = 0;
        segmentDistance(goal, a, b, t);
        t = std::clamp(t, 0.0f, 1.0f);
        Vec3 onLane = flat(a + (b - a) * t);
        // Already on that lane, short of the goal: straight on.
        if (lane.from == start.from && lane.to == start.to && t > startAlong) {
            return {flat(at), onLane};
        }
        std::vector<int> chain = graph.findPath(start.to, lane.from, extra);
        if (chain.empty()) continue;
        float cost = length(chain) + distance(a, onLane);
        if (cost < best) {
            best = cost;
            chain.push_back(lane.to);
            bestChain = chain;
            bestGoal = onLane;
        }
    }
    if (bestChain.empty()) return {};
    bestChain.insert(bestChain.begin(), start.from);
    std::vector<Vec3> points = graph.lanePoints(bestChain);
    if (points.empty()) return {};
    points.back() = bestGoal;  // the way ends where the goal's lane passes the goal
    return points;
}

bool DriverBot::planPark(WheelDrive& bus, RouteGraph& graph) {
    GameManager* gm = GameManager::ins;
    GameObject* lot = gm ? gm->parkingLot.get() : nullptr;
    if (!lot) {
        status = "no parking lot";
        return false;
    }
    std::vector<GameObject*> spots;
    std::vector<Vec3> markers;
    std::vector<GameObject*> stack{lot};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->tag == "ParkingSpot") spots.push_back(o);
        for (GameObject* c : o->children()) stack.push_back(c);
    }
    if (GameObject* r = lot->find("Route")) {
        for (GameObject* c : r->children()) markers.push_back(c->position());
    }
    if (spots.size() < 2) {
        status = "the layout has fewer than two parking spot volumes";
        return false;
    }
    // The bay runs from the volume nearer the approach to the other one; the bus stops with
    // its middle between them.
    Vec3 approach = markers.empty() ? bus.gameObject().position() : markers.back();
    GameObject* nearSpot = spots[0];
    GameObject* farSpot = spots[1];
    if (distance(nearSpot->position(), approach) > distance(farSpot->position(), approach))
        std::swap(nearSpot, farSpot);
    Vec3 inBay = normalized(flat(farSpot->position() - nearSpot->position()));
    Vec3 middle = (nearSpot->position() + farSpot->position()) * 0.5f;
    Vec3 goal = middle;

    Vec3 first = markers.empty() ? nearSpot->position() - inBay * 14.0f : markers.front();
    route_ = routeTo(bus, graph, first, true);
    if (route_.empty()) {
        status = "no way through the lanes to the layout";
        return false;
    }
    speedLimit_.assign(route_.size(), cruiseSpeed);
    auto add = [&](const Vec3& p, float limit) {
        route_.push_back(p);
        speedLimit_.back() = std::min(speedLimit_.back(), limit);
        speedLimit_.push_back(limit);
    };
    for (const Vec3& m : markers) add(m, carParkSpeed);
    add(nearSpot->position() - inBay * 9.5f, baySpeed);
    add(goal, baySpeed);
    for (Vec3& p : route_) p.y = 0;
    status = "driving to the parking spot";
    return true;
}

bool DriverBot::planSecret(WheelDrive& bus, RouteGraph& graph) {
    if (secretName.empty()) return false;
    GameObject* found = nullptr;
    for (Secret* s : world().findObjectsOfType<Secret>()) {
        if (s->gameObject().name == secretName && !s->collected) found = &s->gameObject();
    }
    if (!found) {
        Log::info(Log::cat("driver bot: no secret ", secretName, " in the scene"));
        secretName.clear();
        return false;
    }
    route_ = routeTo(bus, graph, found->position(), false);
    if (route_.empty()) {
        Log::error(Log::cat("driver bot: no way through the lanes to the secret ", secretName));
        secretName.clear();
        return false;
    }
    speedLimit_.assign(route_.size(), cruiseSpeed);
    for (Vec3& p : route_) p.y = 0;
    secret_ = found;
    status = "driving to the secret " + secretName;
    return true;
}

bool DriverBot::planNextStop(WheelDrive& bus, RouteGraph& graph) {
    Vec3 at = bus.gameObject().position();
    BusStop* chosen = nullptr;
    std::vector<Vec3> chosenRoute;
    float best = std::numeric_limits<float>::infinity();
    for (BusStop* s : world().findObjectsOfType<BusStop>()) {
        bool served = std::any_of(served_.begin(), served_.end(),
                                  [s](const Ref<BusStop>& r) { return r.get() == s; });
        GameObject* zone = stopZone(*s);
        if (served || !zone) continue;
        // The lane that runs through the stop's zone, driven up to the zone.
        RouteGraph::Link lane;
        float along = 0;
        if (!graph.nearestLane(zone->position(), {}, lane, along)) continue;
        Vec3 a = graph.laneStart(lane);
        Vec3 b = graph.laneEnd(lane);
        Vec3 stopAt = flat(a + (b - a) * along);
        std::vector<Vec3> r = routeTo(bus, graph, stopAt, false, &lane);
        if (r.size() < 2) continue;
        float length = 0;
        for (std::size_t i = 1; i < r.size(); ++i) length += distance(r[i - 1], r[i]);
        length -= distance(r.front(), at);  // roughly: the part behind the bus is not driven
        if (length < best) {
            best = length;
            chosen = s;
            chosenRoute = r;
        }
    }
    if (!chosen && served_.size() > 1) {
        // Every stop served once: start another round (the stops fill again a few minutes
        // after the bus has been), leaving out only the stop just served.
        served_.erase(served_.begin(), served_.end() - 1);
        return planNextStop(bus, graph);
    }
    if (!chosen) {
        status = "no stop left to serve";
        return false;
    }
    stop_ = chosen;
    route_ = chosenRoute;
    for (Vec3& p : route_) p.y = 0;
    speedLimit_.assign(route_.size(), cruiseSpeed);
    speedLimit_.back() = turnSpeed;
    sawBoarding_ = false;
    status = "driving to the stop " + chosen->gameObject().name;
    return true;
}

void DriverBot::roundCorners() {
    // A point in the middle of a straight (where a lane meets the next one in line) is no
    // corner: dropping it first leaves the corners on either side their whole sides, so a
    // long bus gets curves it can follow into the car park and round into the bay.
    std::vector<Vec3> straight{route_.front()};
    std::vector<float> straightLimits{speedLimit_.front()};
    for (std::size_t i = 1; i + 1 < route_.size(); ++i) {
        Vec3 in = normalized(flat(route_[i] - straight.back()));
        Vec3 out = normalized(flat(route_[i + 1] - route_[i]));
        if (glm::dot(in, out) > std::cos(kStraightOn) && magnitude(in) > 0 && magnitude(out) > 0) {
            straightLimits.back() = std::min(straightLimits.back(), speedLimit_[i]);
            continue;
        }
        straight.push_back(route_[i]);
        straightLimits.push_back(speedLimit_[i]);
    }
    straight.push_back(route_.back());
    straightLimits.push_back(speedLimit_.back());
    route_ = std::move(straight);
    speedLimit_ = std::move(straightLimits);

    // Each corner becomes a curve the bus can follow: it starts `radius_` x tan(half the
    // turn) before the corner (at most 45% of either side), and is taken at the turn speed.
    std::vector<Vec3> points{route_.front()};
    std::vector<float> limits{speedLimit_.front()};
    for (std::size_t i = 1; i + 1 < route_.size(); ++i) {
        Vec3 in = flat(route_[i] - route_[i - 1]);
        Vec3 out = flat(route_[i + 1] - route_[i]);
        float lenIn = magnitude(in);
        float lenOut = magnitude(out);
        if (lenIn < 1e-3f || lenOut < 1e-3f) continue;
        float turn = std::acos(std::clamp(glm::dot(in / lenIn, out / lenOut), -1.0f, 1.0f));
        if (turn < 10 * kDeg2Rad) {
            points.push_back(route_[i]);
            limits.push_back(speedLimit_[i]);
            continue;
        }
        float cut = std::min({radius_ * std::tan(turn / 2), 0.45f * lenIn, 0.45f * lenOut});
        Vec3 from = route_[i] - in / lenIn * cut;
        Vec3 to = route_[i] + out / lenOut * cut;
        float limit = std::min(speedLimit_[i], turn > 25 * kDeg2Rad ? turnSpeed : cruiseSpeed);
        limits.back() = std::min(limits.back(), std::max(limit, speedLimit_[i - 1]));
        const int steps = 8;
        for (int k = 0; k <= steps; ++k) {
            float t = static_cast<float>(k) / steps;
            // A quadratic curve through the corner: tangent to both sides where it meets them.
            Vec3 p = from * ((1 - t) * (1 - t)) + route_[i] * (2 * (1 - t) * t) + to * (t * t);
            points.push_back(p);
            limits.push_back(limit);
        }
        limits.back() = speedLimit_[i];
    }
    points.push_back(route_.back());
    limits.push_back(speedLimit_.back());
    route_ = std::move(points);
    speedLimit_ = std::move(limits);
}

float DriverBot::targetSpeed(const Vec3& at) const {
    if (route_.size() < 2) return 0;
    std::size_t last = route_.size() - 1;
    float limit = speedLimit_[segment_];
    // Distance from the bus to each point ahead, along the route.
    float along = distance(flat(at), route_[segment_ + 1]);
    for (std::size_t k = segment_ + 1; k <= last; ++k) {
        float pointLimit = k == last ? 0.0f : speedLimit_[k];
        limit = std::min(limit, std::sqrt(pointLimit * pointLimit + 2 * braking * along));
        if (k < last) along += distance(route_[k], route_[k + 1]);
        if (along > 80) break;
    }
    return limit;
}

bool DriverBot::obstacleAhead(WheelDrive& bus, const Vec3& direction, float range,
                              std::string& what) const {
    GameObject& me = bus.gameObject();
    Vec3 d = normalized(flat(direction));
    if (magnitude(d) <= 0) return false;
    // Up or down a hill the casts climb or fall with the bus, along the street (not with the
    // bus's nodding on its springs as it brakes and pulls away on the level).
    const Vec3 forward = me.forward();
    const float run = magnitude(flat(forward));
    if (run > 0.1f && std::abs(forward.y / run) > kHillGrade)
        d = normalized(d + vec3::up * (forward.y / run));
    // From the middle of the front, low (cones) and high (barriers, cars), along the way.
    Vec3 nose = me.position() + me.forward() * (nose_ + 0.2f);
    {
        for (float height : {0.45f, 1.2f}) {
            Vec3 from = nose + vec3::up * height;
            for (const RaycastHit& hit : Physics::raycastAll(from, d, range)) {
                if (!hit.gameObject || hit.gameObject->isChildOf(&me)) continue;
                if (hit.collider && hit.collider->isTrigger) continue;
                // The road rising ahead where a street starts to climb is no obstacle.
                if (hit.normal.y > kRoadFacing) continue;
                if (hit.gameObject->getComponent<AutoBarrier>()) continue;  // waited for below
                // A traffic car counts where it stands on the way the bus will take, not
                // where the straight cast meets it beside a curve.
                if (auto* car = hit.gameObject->getComponentInParent<TrafficCar>()) {
                    if (!carOnRoute(*car, routeAhead(bus, range + 4))) continue;
                    waitingForTraffic_ = true;
                }
                what = hit.gameObject->path();
                return true;
            }
        }
        // A barrier's boom reaching over the way ahead (down, or not yet up by its post) is
        // waited for: it swings up again, as a driver at a car park gate knows.
        if (!barriersLooked_) {
            for (AutoBarrier* b : world().findObjectsOfType<AutoBarrier>())
                barriers_.emplace_back(b);
            barriersLooked_ = true;
        }
        const std::vector<Vec3> ahead = routeAhead(bus, range + 4);
        for (const Ref<AutoBarrier>& ref : barriers_) {
            AutoBarrier* boom = ref.get();
            auto* box = boom ? boom->getComponent<BoxCollider>() : nullptr;
            if (!box || boom->stopped || !box->isActiveAndEnabled()) continue;
            const Bounds b = box->bounds();
            const float reach = halfWidth_ + kBoomMargin;
            for (const Vec3& p : ahead) {
                if (std::abs(p.x - b.center.x) > b.extents.x + reach) continue;
                if (std::abs(p.z - b.center.z) > b.extents.z + reach) continue;
                waitingForTraffic_ = waitingForBarrier_ = true;
                what = boom->gameObject().path();
                return true;
            }
        }
    }
    return false;
}

std::vector<Vec3> DriverBot::routeAhead(WheelDrive& bus, float range) const {
    // From where the route passes the bus's nose, along the route.
    GameObject& me = bus.gameObject();
    std::vector<Vec3> ahead;
    if (segment_ + 1 >= route_.size()) return ahead;
    const Vec3 at = flat(me.position());
    float t = 0;
    segmentDistance(at, route_[segment_], route_[segment_ + 1], t);
    Vec3 p =
        route_[segment_] + (route_[segment_ + 1] - route_[segment_]) * std::clamp(t, 0.0f, 1.0f);
    std::size_t k = segment_;
    float skip = nose_;
    float left = range + nose_;
    while (left > 0 && k + 1 < route_.size()) {
        float seg = distance(p, route_[k + 1]);
        float step = std::min(left, seg);
        for (float d = 0; d < step; d += 1.0f) {
            if (skip <= 0) ahead.push_back(moveTowards(p, route_[k + 1], d));
            skip -= 1.0f;
        }
        left -= step;
        p = route_[k + 1];
        ++k;
    }
    return ahead;
}

namespace {
// How far a point lies from a traffic car's footprint.
float distanceToCar(const Vec3& centre, const Vec3& forward, const TrafficCar& car,
                    const Vec3& point) {
    const Vec3 d = flat(point - centre);
    const Vec3 right{forward.z, 0, -forward.x};
    float dx = std::max(std::abs(dot(d, right)) - car.width() / 2, 0.0f);
    float dz = std::max(std::abs(dot(d, forward)) - car.length() / 2, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

bool DriverBot::carOnRoute(const TrafficCar& car, const std::vector<Vec3>& ahead) const {
    const Vec3 centre = car.gameObject().position();
    const Vec3 forward = normalized(flat(car.gameObject().forward()));
    for (const Vec3& a : ahead) {
        if (distanceToCar(centre, forward, car, a) < halfWidth_ + 0.6f) return true;
    }
    return false;
}

bool DriverBot::trafficInTheWay(WheelDrive& bus, const std::vector<Vec3>& ahead,
                                std::string& what) const {
    if (!traffic_ && !trafficLooked_) {
        traffic_ = TrafficSystem::find(world());
        trafficLooked_ = true;
    }
    TrafficSystem* traffic = traffic_.get();
    if (!traffic || !traffic->isActiveAndEnabled()) return false;
    const Vec3 from = flat(bus.gameObject().position());
    const LaneGraph& graph = traffic->graph();
    // Half the bus, half a car and a metre; and two more, as a long bus's rear cuts up to that
    // far inside its route through a turn, where a car turning in close to the corner meets it.
    const float reach = halfWidth_ + 1.2f + 1.0f + 2.0f;
    auto nearRoute = [&ahead, reach](const Vec3& q) {
        for (const Vec3& a : ahead)
            if (distance(flat(q), a) < reach) return true;
        return false;
    };
    for (const TrafficSystem::Car& c : traffic->cars()) {
        const TrafficCar* tc = c.car.get();
        if (!c.active || !tc) continue;
        const Vec3 at = tc->gameObject().position();
        if (distance(flat(at), from) > nose_ + float(ahead.size()) + 25) continue;
        // A car on its way through a junction the bus is about to cross (one that stands,
        // waiting for the bus, is no reason to wait).
        if (c.reserved >= 0 && c.speed > 0.5f) {
            for (const Vec3& q : graph.segments[c.reserved].points) {
                if (nearRoute(q)) {
                    what = tc->gameObject().path() + " (crossing)";
                    return true;
                }
            }
        }
        // A car coming the other way into the route ahead, as where the bus turns across the
        // oncoming lane: it has its way. (Passing in its own lane it keeps clear of the route.)
        if (c.speed > 0.5f) {
            const Vec3 heading = normalized(flat(bus.gameObject().forward()));
            const Vec3 way = normalized(flat(tc->gameObject().forward()));
            const float tight = halfWidth_ + 1.0f + 0.6f;
            if (dot(way, heading) < -0.7f) {
                for (float t = 0.5f; t <= 3.0f; t += 0.5f) {
                    const Vec3 q = flat(at) + way * (c.speed * t);
                    for (const Vec3& a : ahead) {
                        if (distance(q, a) >= tight) continue;
                        what = tc->gameObject().path() + " (oncoming)";
                        return true;
                    }
                }
            }
        }
        // A car moving across the way, not along it (one ahead in the lane is followed).
        if (c.speed > 0.5f && carOnRoute(*tc, ahead)) {
            const Vec3 heading = normalized(flat(bus.gameObject().forward()));
            if (std::abs(dot(tc->gameObject().forward(), heading)) < 0.7f) {
                what = tc->gameObject().path() + " (across)";
                return true;
            }
        }
    }
    return false;
}

namespace {
constexpr float kWalkerCreep = 1.2f;  // m/s up to a person in the bus's path
}  // namespace

bool DriverBot::walkerInTheWay(WheelDrive& bus, const std::vector<Vec3>& ahead,
                               std::string& what) const {
    if (!walkers_ && !walkersLooked_) {
        walkers_ = WalkerSystem::find(world());
        walkersLooked_ = true;
    }
    WalkerSystem* people = walkers_.get();
    if (!people || !people->isActiveAndEnabled()) return false;
    const Vec3 from = flat(bus.gameObject().position());
    // Someone walking over a crossing is given way while within a lane's width of the bus's
    // way, and someone walking in its path is stopped for. Someone standing in the path waits
    // for the bus: it comes up slowly, and they step aside from a slow bus about to reach them.
    const float onCrossing = halfWidth_ + 2.0f;
    const float inPath = halfWidth_ + WalkerSystem::kRadius + 0.15f;
    for (Walker* w : people->walkers()) {
        if (!w->gameObject().activeInHierarchy()) continue;
        const Vec3 p = flat(w->gameObject().position());
        if (distance(p, from) > nose_ + float(ahead.size()) + 5) continue;
        const bool crossing = w->crossing() >= 0;
        for (std::size_t i = 0; i < ahead.size(); ++i) {
            if (distance(p, ahead[i]) >= (crossing ? onCrossing : inPath)) continue;
            what = w->gameObject().path() + (crossing ? " (on the crossing)" : "");
            if (w->doing() == Walker::Doing::Walking) return true;
            creepForWalker_ = true;
            break;
        }
    }
    return false;
}

DriverBot::Controls DriverBot::drive(WheelDrive& bus) {
    GameObject& me = bus.gameObject();
    Vec3 at = flat(me.position());
    float speed = physicalSpeed(bus);
    float now = Time::time();
    Controls c;

    // Waiting in a stop's zone while the passengers board.
    if (finished_) {
        c.brake = 1;
        if (mode != "stops") return c;
        GameManager* gm = GameManager::ins;
        bool boarding = gm && gm->loadingPassengers;
        sawBoarding_ = sawBoarding_ || boarding;
        BusStop* s = stop_.get();
        GameObject* zone = s ? stopZone(*s) : nullptr;
        bool zoneUsed = !zone || !zone->activeSelf();
        if ((zoneUsed && !boarding && now >= waitUntil_) || now >= waitUntil_ + kBoardingTimeout) {
            if (s) served_.push_back(s);
            planned_ = false;
            status = "leaving the stop";
        } else {
            status = boarding ? "passengers boarding" : "waiting at the stop";
        }
        return c;
    }

    // Where on the route the bus is.
    while (segment_ + 2 < route_.size()) {
        float t = 0;
        float here = segmentDistance(at, route_[segment_], route_[segment_ + 1], t);
        float tn = 0;
        float next = segmentDistance(at, route_[segment_ + 1], route_[segment_ + 2], tn);
        if (t >= 1 || (next < here && tn > 0)) {
            ++segment_;
        } else {
            break;
        }
    }
    float t = 0;
    segmentDistance(at, route_[segment_], route_[segment_ + 1], t);
    bool atEnd = segment_ + 2 >= route_.size() && t >= 1;
    if (atEnd || (segment_ + 2 >= route_.size() && distance(at, route_.back()) < 0.6f)) {
        finished_ = true;
        waitUntil_ = now + 1.5f;
        status = mode == "stops" ? "in the stop's zone" : "in the bay";
        c.brake = 1;
        return c;
    }

    // Steering: aim at the point `lookAhead` metres further along the route.
    Vec3 a = route_[segment_];
    Vec3 b = route_[segment_ + 1];
    Vec3 aim = a + (b - a) * std::clamp(t, 0.0f, 1.0f);
    float left = lookAhead + 0.5f * speed;
    std::size_t k = segment_;
    while (left > 0) {
        float seg = distance(aim, route_[k + 1]);
        if (seg >= left || k + 2 >= route_.size()) {
            aim = moveTowards(aim, route_[k + 1], left);
            break;
        }
        left -= seg;
        aim = route_[k + 1];
        ++k;
    }
    Vec3 toAim = flat(aim - me.position());
    float alpha = signedAngle(flat(me.forward()), toAim, vec3::up) * kDeg2Rad;
    float distanceToAim = std::max(magnitude(toAim), 1.0f);
    float steerDeg = std::atan(2 * axles_ * std::sin(alpha) / distanceToAim) * kRad2Deg;
    float maxAngle = bus.maxAngle > 0 ? bus.maxAngle : 30;
    c.steer = std::clamp(steerDeg / maxAngle, -1.0f, 1.0f);

    // Speed: the plan's limit, less when the bus points away from the route, none for an
    // obstacle within braking distance.
    float target = targetSpeed(at);
    float misalign = std::abs(alpha) * kRad2Deg;
    if (misalign > 30) target = std::min(target, turnSpeed);
    float stopping = speed * speed / (2 * braking) + 2.5f;
    std::string what;
    waitingForTraffic_ = waitingForBarrier_ = false;
    bool blocked = obstacleAhead(bus, toAim, stopping, what);
    // As a driver would: it waits for the cars that have their way across its own.
    if (!blocked && trafficInTheWay(bus, routeAhead(bus, stopping + 6), what))
        blocked = waitingForTraffic_ = true;
    // And it gives way to people crossing or in its path; they step aside from a slow bus.
    waitingForWalker_ = creepForWalker_ = false;
    if (!blocked && walkerInTheWay(bus, routeAhead(bus, stopping + 4), what))
        blocked = waitingForWalker_ = true;
    if (creepForWalker_) target = std::min(target, kWalkerCreep);
    if (blocked) target = 0;

    float error = target - speed;
    if (blocked || error < -0.6f) {
        c.brake = std::clamp(-error * 0.35f, 0.15f, 1.0f);
        if (blocked) c.brake = 1;
    } else if (error > 0.15f) {
        // Full gas releases the brake latch; the bus creeps only on a gas above 0.9.
        c.gas = bus.brakesOn ? 1.0f : std::clamp(0.45f + error * 0.8f, 0.0f, 1.0f);
    }
    if (blocked)
        status = (waitingForBarrier_   ? "waiting for a barrier: "
                  : waitingForTraffic_ ? "waiting for traffic: "
                  : waitingForWalker_  ? "giving way to a walker: "
                                       : "stopped for an obstacle: ") +
                 what;

    // A bus that wants to move but stands against something backs off a few metres, its
    // wheels turned the other way, and tries again.
    if (now < reverseUntil_) {
        c.gear = -1;
        c.gas = speed < 1.0f ? 1.0f : 0.3f;  // full gas to change direction, then gently
        c.brake = 0;
        c.steer = -c.steer;
        status = "backing off";
        return c;
    }
    // Standing before an obstacle on the way counts too: the bus came at it at an angle, and
    // backing off straightens it for another try.
    // Waiting for traffic is no reason to back off: the cars move on.
    bool wantsToMove =
        targetSpeed(at) > 1 && (c.gas > 0 || blocked) && !waitingForTraffic_ && !waitingForWalker_;
    if (wantsToMove && speed < 0.3f) {
        if (slowSince_ < 0) slowSince_ = now;
        if (now - slowSince_ > kStuckSeconds) {
            reverseUntil_ = now + kReverseSeconds;
            slowSince_ = -1;
        }
    } else {
        slowSince_ = -1;
    }
    return c;
}

void DriverBot::describe(Describe<DriverBot>& d) {
    d.field("mode", &DriverBot::mode)
        .field("cruiseSpeed", &DriverBot::cruiseSpeed)
        .field("turnSpeed", &DriverBot::turnSpeed)
        .field("carParkSpeed", &DriverBot::carParkSpeed)
        .field("baySpeed", &DriverBot::baySpeed)
        .field("braking", &DriverBot::braking)
        .field("lookAhead", &DriverBot::lookAhead)
        .field("wheelBase", &DriverBot::wheelBase);
}

void registerDriverBotTypes() {
    Registry::add<RouteGraph>("RouteGraph");
    Registry::add<DriverBot>("DriverBot");
}

}  // namespace bd

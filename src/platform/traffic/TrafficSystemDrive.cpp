// The traffic's driving, one physics step: each car follows its lane with the intelligent
// driver model (it speeds up to its limit and brakes for the nearest thing ahead: a car, the
// bus, a stop line, a crossing in use), decides at each junction whether it may go, and moves
// on along its lane or through the junction.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSystem.h"

namespace bd {

namespace {

constexpr float kLookAhead = 80;      // m of the way ahead a car watches
constexpr float kHardBraking = 8;     // m/s²: the most a car brakes in an emergency
constexpr float kApproach = 25;       // m before a stop line where cars count as arriving
constexpr float kStopSetback = 4.0f;  // m before a junction: the stop line, room for turning buses
constexpr float kWaysPart = 8;        // m into a junction before the ways from one lane part

float pointSegmentDistance(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 ab = b - a;
    float len2 = dot(ab, ab);
    float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
    return distance(p, a + ab * t);
}

int priority(int turn) {
    return turn == 0 ? 2 : (turn > 0 ? 1 : 0);  // straight on, then right, then left
}

}  // namespace

void TrafficSystem::sortCars() {
    for (auto& list : onSegment_) list.clear();
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        const Car& c = cars_[i];
        if (c.active && c.segment >= 0) onSegment_[c.segment].push_back(int(i));
    }
    for (auto& list : onSegment_) {
        std::sort(list.begin(), list.end(),
                  [this](int a, int b) { return cars_[a].s < cars_[b].s; });
    }
}

void TrafficSystem::drive(float dt) {
    for (Car& car : cars_) {
        if (car.active && car.car) driveCar(car, dt);
    }
}

void TrafficSystem::driveCar(Car& car, float dt) {
    TrafficCar& tc = *car.car;
    const double now = world().time().time;
    const LaneGraph::Segment& seg = graph_.segments[car.segment];

    // A car the bus has hit stands where it is.
    if (tc.wasHit()) {
        car.speed = 0;
        car.still += dt;
        if (car.still >= stuckSeconds) recycle(car);
        return;
    }

    // The junction ahead: may the car go? It decides while it can still stop, and gives its
    // way back when the light changes while it still can.
    if (seg.isLane && car.next >= 0) {
        const float toStopLine = seg.length - car.s - tc.length() / 2;
        const float stopping = car.speed * car.speed / (2 * tc.braking);
        if (!car.committed && toStopLine < stopping + 15) {
            if (mayEnter(car, toStopLine)) {
                car.committed = true;
                car.reserved = car.next;
            }
        } else if (car.committed && laneLight(car.segment) != LightColour::Green &&
                   stopping < toStopLine - 0.5f) {
            release(car);
        } else if (car.committed && car.still > 3) {
            // Held up before the junction (by the bus, say): it gives up its way through and
            // asks again, so nobody waits for a car that is not coming.
            release(car);
        }
    }

    // The speed it aims for: its own and the way's limit, and the next turn's in time.
    float limit = std::min(tc.topSpeed, seg.speedLimit);
    if (seg.isLane && car.next >= 0) {
        const float turnLimit = graph_.segments[car.next].speedLimit;
        const float toTurn = std::max(0.0f, seg.length - car.s);
        limit = std::min(limit, std::sqrt(turnLimit * turnLimit + 2 * 2.0f * toTurn));
    }
    limit = std::max(limit, 0.5f);

    // The intelligent driver model.
    float leaderSpeed = 0;
    const float gap = gapAhead(car, leaderSpeed);
    const float a = tc.acceleration;
    const float b = tc.braking;
    const float v = car.speed;
    float accel = a * (1 - std::pow(v / limit, 4.0f));
    if (gap < kLookAhead) {
        const float wanted = standingGap + std::max(0.0f, v * gapTime + v * (v - leaderSpeed) /
                                                                            (2 * std::sqrt(a * b)));
        accel -= a * (wanted / std::max(gap, 0.05f)) * (wanted / std::max(gap, 0.05f));
    }
    accel = std::clamp(accel, -kHardBraking, a);
    float nv = std::max(0.0f, v + accel * dt);
    float ds = nv * dt;
    // Never into what is ahead, whatever the model says.
    if (gap < kLookAhead) {
        const float room = std::max(0.0f, gap - 0.3f);
        if (ds > room) {
            ds = room;
            nv = room / dt < nv ? room / dt : nv;
        }
    }
    car.speed = nv;
    advance(car, ds);

    // What the lamps show.
    int indicator = 0;
    const LaneGraph::Segment& now_seg = graph_.segments[car.segment];
    if (!now_seg.isLane) {
        indicator = now_seg.turn;
    } else if (car.next >= 0 && now_seg.length - car.s < 35) {
        indicator = graph_.segments[car.next].turn;
    }
    tc.setMotion(car.speed, accel < -0.6f || car.speed < 0.3f, indicator);

    // Its hold on the junction ends once it is clear of it.
    if (car.reserved >= 0 && now_seg.isLane && car.segment != graph_.segments[car.reserved].entry &&
        car.s > tc.length() / 2 + 0.5f)
        release(car);

    if (ds > 0.002f) {
        car.still = 0;
        car.lastMoved = now;
    } else {
        car.still += dt;
        if (car.still >= stuckSeconds) recycle(car);
    }
}

float TrafficSystem::gapAhead(const Car& car, float& leaderSpeed) const {
    const TrafficCar& tc = *car.car;
    const double now = world().time().time;
    float best = kLookAhead;
    leaderSpeed = 0;
    auto consider = [&](float gap, float speed) {
        if (gap < best) {
            best = gap;
            leaderSpeed = speed;
        }
    };
    // The way ahead: this segment, then the chosen connector and the lane it leads to.
    struct Step {
        int segment;
        float base;  // distance from the car's centre to the segment's start
    };
    Step steps[3];
    int count = 0;
    steps[count++] = {car.segment, -car.s};
    const LaneGraph::Segment& here = graph_.segments[car.segment];
    int after = here.isLane ? car.next : here.next.empty() ? -1 : here.next[0];
    if (after >= 0) {
        steps[count++] = {after, here.length - car.s};
        const LaneGraph::Segment& n = graph_.segments[after];
        if (!n.isLane && !n.next.empty()) steps[count++] = {n.next[0], steps[1].base + n.length};
    }

    bool leaderFound = false;
    for (int k = 0; k < count; ++k) {
        const Step& st = steps[k];
        if (st.base > kLookAhead) break;
        const LaneGraph::Segment& seg = graph_.segments[st.segment];
        // The nearest car ahead.
        if (!leaderFound) {
            for (int idx : onSegment_[st.segment]) {
                const Car& other = cars_[idx];
                if (&other == &car || (k == 0 && other.s <= car.s)) continue;
                const float otherLength = other.car ? other.car->length() : 4;
                consider(st.base + other.s - (otherLength + tc.length()) / 2, other.speed);
                leaderFound = true;
                break;
            }
        }
        // The stop line of a junction it has no way through yet.
        if (seg.isLane && seg.junction >= 0 && (k > 0 || !car.committed)) {
            consider(st.base + seg.length - tc.length() / 2 + standingGap - kStopSetback, 0);
        }
        // Crossings in use, or lit and not green for the cars.
        for (const auto& [cs, ci] : seg.crossings) {
            const float at = st.base + cs - tc.length() / 2;
            if (at < -0.5f) continue;
            bool stop = someoneOnCrossing(ci);
            const LightColour light = graph_.crossingLight(ci, now);
            if (light == LightColour::Red) stop = true;
            if (light == LightColour::Amber)
                stop |= car.speed * car.speed / (2 * tc.braking) < at - 0.5f;
            if (stop) consider(at + standingGap - 0.8f, 0);
        }
    }
    // A car that went into the junction ahead by another way from the same lane is still in
    // front for the first metres, where the ways have not yet parted (it may be waiting there
    // for people on a crossing).
    const int entry = here.isLane ? car.segment : here.entry;
    const float intoJunction = here.isLane ? car.s - here.length : car.s;
    if (entry >= 0 && intoJunction > -kLookAhead) {
        for (int way : graph_.segments[entry].next) {
            if (way == car.segment || (here.isLane && way == car.next)) continue;
            for (int idx : onSegment_[way]) {
                const Car& other = cars_[idx];
                if (other.s > kWaysPart) break;
                if (other.s <= intoJunction) continue;
                const float otherLength = other.car ? other.car->length() : 4;
                consider(other.s - intoJunction - (otherLength + tc.length()) / 2, other.speed);
            }
        }
    }
    float busSpeed = 0;
    const float toBus = busGap(car, best, busSpeed);
    consider(toBus, busSpeed);
    return best;
}

float TrafficSystem::busGap(const Car& car, float lookAhead, float& leaderSpeed) const {
    if (!bus_.present) return kLookAhead;
    const TrafficCar& tc = *car.car;
    Vec3 heading;
    const Vec3 me = graph_.pointAt(car.segment, car.s, &heading);
    const Vec3 busCentre = (bus_.rear + bus_.front) * 0.5f;
    const float busHalfLength = distance(bus_.rear, bus_.front) / 2;
    const float far = distance(me, busCentre);
    if (far > lookAhead + busHalfLength + tc.length()) return kLookAhead;
    // A bus well behind the car is none of its business.
    if (dot(busCentre - me, heading) < -(busHalfLength + tc.length())) return kLookAhead;
    const float reach = bus_.halfWidth + tc.width() / 2 + 0.4f;
    // Along the way ahead, from the car's centre, a point every half car width.
    int segment = car.segment;
    float s = car.s;
    const float step = 0.8f;
    for (float d = 0; d <= lookAhead + tc.length() / 2; d += step) {
        const LaneGraph::Segment* seg = &graph_.segments[segment];
        while (s > seg->length) {
            int n = seg->isLane ? (segment == car.segment ? car.next : -1)
                                : (seg->next.empty() ? -1 : seg->next[0]);
            if (n < 0) return kLookAhead;
            s -= seg->length;
            segment = n;
            seg = &graph_.segments[n];
        }
        Vec3 tangent;
        const Vec3 q = graph_.pointAt(segment, s, &tangent);
        if (pointSegmentDistance(q, bus_.rear, bus_.front) < reach) {
            leaderSpeed = std::max(0.0f, dot(bus_.velocity, tangent));
            return d - tc.length() / 2 - 0.5f;
        }
        s += step;
    }
    return kLookAhead;
}

bool TrafficSystem::mayEnter(const Car& car, float toStopLine) const {
    const TrafficCar& tc = *car.car;
    const float v = car.speed;
    switch (laneLight(car.segment)) {
        case LightColour::Red:
            if (v * v / (2 * kHardBraking) < toStopLine) return false;  // it can still stop
            break;
        case LightColour::Amber:
            if (v * v / (2 * tc.braking) < toStopLine) return false;
            break;
        case LightColour::Green:
            break;
    }
    // The bus in the junction, or driving into it, has the way.
    if (bus_.present) {
        const Vec3 heading = normalized(bus_.front - bus_.rear);
        const float reachAhead = std::max(3.0f, magnitude(bus_.velocity) * 2.5f);
        const Vec3 tip = bus_.front + heading * reachAhead;
        const float reach = bus_.halfWidth + tc.width() / 2 + 1.0f;
        for (const Vec3& q : graph_.segments[car.next].points)
            if (pointSegmentDistance(q, bus_.rear, tip) < reach) return false;
    }
    const int junction = graph_.segments[car.next].junction;
    for (const Car& other : cars_) {
        if (&other == &car || !other.active || other.reserved < 0) continue;
        if (graph_.segments[other.reserved].junction != junction) continue;
        if (other.reserved != car.next && graph_.conflict(other.reserved, car.next)) return false;
    }
    return exitHasRoom(car, car.next) && !mustGiveWay(car, car.next);
}

bool TrafficSystem::exitHasRoom(const Car& car, int connector) const {
    const TrafficCar& tc = *car.car;
    const int exit = graph_.segments[connector].next[0];
    const LaneGraph::Segment& lane = graph_.segments[exit];
    const float need = tc.length() + standingGap + 1;
    float room = lane.length;
    for (int idx : onSegment_[exit]) {
        const Car& other = cars_[idx];
        if (&other == &car) continue;
        room = std::min(room, other.s - (other.car ? other.car->length() : 4) / 2);
        break;  // the list runs from the lane's start
    }
    // Room already promised to cars with their way through to the same lane.
    for (const Car& other : cars_) {
        if (&other == &car || !other.active || other.reserved < 0) continue;
        if (graph_.segments[other.reserved].next[0] != exit) continue;
        const bool stillBefore = other.segment != exit;
        if (stillBefore) room -= (other.car ? other.car->length() : 4) + standingGap;
    }
    if (room < need) return false;
    // The bus standing in the lane's first metres blocks it too.
    if (bus_.present) {
        const float reach = bus_.halfWidth + tc.width() / 2;
        for (float s = 0; s <= std::min(need + 2, lane.length); s += 1.0f) {
            if (pointSegmentDistance(graph_.pointAt(exit, s), bus_.rear, bus_.front) < reach)
                return false;
        }
    }
    return true;
}

bool TrafficSystem::mustGiveWay(const Car& car, int connector) const {
    const LaneGraph::Segment& mine = graph_.segments[connector];
    const LaneGraph::Junction& j = graph_.junctions[mine.junction];
    const int myPriority = priority(mine.turn);
    for (int lane : j.approaches) {
        if (lane == car.segment || onSegment_[lane].empty()) continue;
        const Car& other = cars_[onSegment_[lane].back()];  // the nearest the junction
        if (other.committed || other.next < 0 || !other.car) continue;
        if (!graph_.conflict(other.next, connector)) continue;
        const int theirs = priority(graph_.segments[other.next].turn);
        if (theirs < myPriority || (theirs == myPriority && lane > car.segment)) continue;
        const float toLine = graph_.segments[lane].length - other.s - other.car->length() / 2;
        if (toLine > kApproach || (other.speed < 1 && toLine > 6)) continue;
        if (laneLight(lane) != LightColour::Green) continue;
        if (!exitHasRoom(other, other.next)) continue;
        return true;
    }
    return false;
}

void TrafficSystem::advance(Car& car, float ds) {
    // A car standing still keeps its placement untouched: its body and its drawing rest.
    if (ds <= 0) return;
    car.s += ds;
    while (car.s > graph_.segments[car.segment].length) {
        const LaneGraph::Segment& seg = graph_.segments[car.segment];
        int to = -1;
        if (seg.isLane) {
            if (car.next >= 0 && car.committed) to = car.next;
        } else if (!seg.next.empty()) {
            to = seg.next[0];
        }
        if (to < 0) {  // no way on: it stands at the end
            car.s = seg.length;
            car.speed = 0;
            break;
        }
        enterSegment(car, to, car.s - seg.length);
    }
    pose(car);
}

void TrafficSystem::enterSegment(Car& car, int segment, float s) {
    car.segment = segment;
    car.s = s;
    const LaneGraph::Segment& seg = graph_.segments[segment];
    if (seg.isLane) {
        // A new lane: its turn at the end is chosen now, so the indicator shows in time.
        car.committed = false;
        car.next =
            seg.next.empty() ? -1 : seg.next[Random::global().range(0, int(seg.next.size()))];
    }
}

void TrafficSystem::release(Car& car) {
    car.reserved = -1;
    if (car.segment >= 0 && graph_.segments[car.segment].isLane) car.committed = false;
}

void TrafficSystem::pose(Car& car) {
    TrafficCar* tc = car.car.get();
    if (!tc) return;
    Vec3 tangent;
    Vec3 p = graph_.roadPointAt(car.segment, car.s, &tangent);
    GameObject& body = tc->gameObject();
    if (body.parent() != &gameObject()) {
        body.setPositionAndRotation(p, lookRotation(tangent));
        return;
    }
    // The cars hang under the traffic: their place in its frame, from its placement worked out
    // once while it stays put, instead of inverting it again for every car every step.
    const std::uint64_t stamp = gameObject().placementStamp();
    if (stamp != frameStamp_) {
        frameStamp_ = stamp;
        toFrame_ = gameObject().worldToLocal();
        toFrameRotation_ = glm::inverse(gameObject().rotation());
    }
    body.setLocalPosition(Vec3(toFrame_ * Vec4(p, 1)));
    body.setLocalRotation(glm::normalize(toFrameRotation_ * lookRotation(tangent)));
}

}  // namespace bd

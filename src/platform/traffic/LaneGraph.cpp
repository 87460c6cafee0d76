/*
 * Turns the road pieces and junctions of a world into one list of segments, then answers questions
 * about it by index. The build runs in a fixed order: junctions first, so that lanes can find the
 * one at each end, then connectors, light groups and conflicts, then the crossings on each lane,
 * and last the spawn slots, which depend on those. Segments, junctions and crossings refer to each
 * other by position in their vectors, so entries must not be removed or reordered afterwards.
 * Light queries keep no state: a colour follows from the time passed in.
 */
#include "platform/traffic/LaneGraph.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/traffic/RoadJunction.h"
#include "platform/traffic/RoadLanes.h"

namespace bd {

namespace {

// Dropping the height keeps distances and inside tests on the map; build stores the road's height
// apart, in Segment::height.
Vec3 flat(Vec3 v) {
    v.y = 0;
    return v;
}

// Fills `at` with running totals: points (0,0,0), (3,0,4) and (3,0,10) give 0, 5 and 11, and a
// length of 11. pointAt relies on these, so a segment whose points change must be measured again.
void measure(LaneGraph::Segment& seg) {
    seg.at.assign(seg.points.size(), 0);
    for (std::size_t i = 1; i < seg.points.size(); ++i)
        seg.at[i] = seg.at[i - 1] + distance(seg.points[i - 1], seg.points[i]);
    seg.length = seg.at.empty() ? 0 : seg.at.back();
}

// Projects p onto the line and clamps the fraction to 0..1, so beyond an end the distance is to
// that end. When a and b coincide, t stays 0 and nothing is divided by zero.
float pointSegmentDistance(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 ab = b - a;
    float len2 = dot(ab, ab);
    float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
    return distance(p, a + ab * t);
}

// The least distance between two polylines, sampled every half metre along each.
float polylineDistance(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    auto oneWay = [](const std::vector<Vec3>& from, const std::vector<Vec3>& to) {
        float best = 1e9f;
        for (std::size_t k = 1; k < from.size(); ++k) {
            const float len = distance(from[k - 1], from[k]);
            const int steps = std::max(1, int(len / 0.5f));
            for (int n = 0; n <= steps; ++n) {
                const Vec3 p = from[k - 1] + (from[k] - from[k - 1]) * (float(n) / steps);
                for (std::size_t i = 1; i < to.size(); ++i)
                    best = std::min(best, pointSegmentDistance(p, to[i - 1], to[i]));
            }
        }
        return best;
    };
    // The ends of the sampled polyline are tested exactly, the stretches between its samples are
    // not; running both ways gives the ends of either polyline an exact test.
    return std::min(oneWay(a, b), oneWay(b, a));
}

bool inside(const LaneGraph::Junction& j, const Vec3& p, float margin) {
    return std::abs(p.x - j.center.x) <= j.halfSize.x + margin &&
           std::abs(p.z - j.center.z) <= j.halfSize.z + margin;
}

// Here t is seconds into the cycle, and each bound belongs to the next colour: with green 14 and
// amber 3, 13.9 is green, 14 is amber and 17 is red.
LightColour cycleColour(float t, float green, float amber) {
    if (t < green) return LightColour::Green;
    if (t < green + amber) return LightColour::Amber;
    return LightColour::Red;
}

}  // namespace

// A second call replaces everything, so indices kept from an earlier build no longer apply.
void LaneGraph::build(const World& world) {
    segments.clear();
    junctions.clear();
    crossings.clear();
    spawnSlots.clear();

    // 1. Junctions, as world squares.
    for (RoadJunction* rj : world.findObjectsOfType<RoadJunction>()) {
        GameObject& o = rj->gameObject();
        Junction j;
        j.center = flat(o.position());
        Vec3 hx = o.transformDirection({rj->size.x / 2 * o.lossyScale().x, 0, 0});
        Vec3 hz = o.transformDirection({0, 0, rj->size.z / 2 * o.lossyScale().z});
        // Summing the absolute parts gives the axis-aligned box around the turned square: size 10
        // by 20, turned 90 degrees, has half sizes 10 along x and 5 along z.
        j.halfSize = {std::abs(hx.x) + std::abs(hz.x), 0, std::abs(hx.z) + std::abs(hz.z)};
        j.lit = rj->lights;
        j.green = rj->greenSeconds;
        j.amber = rj->amberSeconds;
        j.clear = rj->clearSeconds;
        j.offset = float(junctions.size()) * 9.5f;
        junctions.push_back(j);
    }
    // The 1 m margin lets a lane that stops just short of the square still join it. Where squares
    // overlap, the lowest index wins.
    auto junctionAt = [this](const Vec3& p) {
        for (std::size_t i = 0; i < junctions.size(); ++i)
            if (inside(junctions[i], p, 1.0f)) return int(i);
        return -1;
    };

    // 2. Lanes and crossings of every road piece.
    for (RoadLanes* rl : world.findObjectsOfType<RoadLanes>()) {
        GameObject& o = rl->gameObject();
        for (const LaneData& l : rl->lanes) {
            Segment seg;
            const Vec3 from = o.transformPoint(l.from);
            const Vec3 to = o.transformPoint(l.to);
            seg.points = {flat(from), flat(to)};
            seg.height = {from.y, to.y};
            measure(seg);
            // Dropping lanes under 1 m also keeps zero-length directions out of addConnector.
            if (seg.length < 1) continue;
            seg.speedLimit = l.speedLimit;
            seg.junction = junctionAt(seg.points.back());
            seg.startJunction = junctionAt(seg.points.front());
            segments.push_back(seg);
        }
        for (const CrossingData& c : rl->crossings) {
            Crossing x;
            x.center = flat(o.transformPoint(c.center));
            x.across = normalized(flat(o.transformDirection({1, 0, 0})));
            x.halfAcross = c.size.x / 2 * o.lossyScale().x;
            x.halfAlong = c.size.z / 2 * o.lossyScale().z;
            // A crossing at a junction never runs lights of its own, so walkLight treats it as a
            // zebra when that junction is unlit.
            x.lit = c.lit && !c.atJunction;
            x.atJunction = c.atJunction;
            x.offset = float(crossings.size()) * 6.0f;
            crossings.push_back(x);
        }
    }

    // 3. Connectors: each lane ending in a junction to each lane starting there, but its own
    //    road's way back.
    const std::size_t laneCount = segments.size();
    // addConnector appends to segments while these loops run, so they stop at the count taken
    // beforehand; otherwise connectors would be scanned as if they were lanes.
    for (std::size_t in = 0; in < laneCount; ++in) {
        int j = segments[in].junction;
        if (j < 0) continue;
        junctions[j].approaches.push_back(int(in));
        for (std::size_t out = 0; out < laneCount; ++out) {
            if (out == in || segments[out].startJunction != j) continue;
            addConnector(j, int(in), int(out));
        }
    }

    // 4. Lights where three or more roads meet; conflicts between connectors.
    for (Junction& j : junctions) {
        // This has to wait until step 3 has filled the approaches. Lanes into an unlit junction
        // keep lightGroup -1, which junctionLight answers with green.
        j.lit = j.lit && j.approaches.size() >= 3;
        for (int lane : j.approaches) {
            if (!j.lit) continue;
            Vec3 d = segments[lane].points.back() - segments[lane].points.front();
            segments[lane].lightGroup = std::abs(d.z) >= std::abs(d.x) ? 0 : 1;
        }
        const std::size_t n = j.connectors.size();
        j.conflicts.assign(n, std::vector<bool>(n, false));
        for (std::size_t a = 0; a < n; ++a) {
            for (std::size_t b = a + 1; b < n; ++b) {
                const Segment& sa = segments[j.connectors[a]];
                const Segment& sb = segments[j.connectors[b]];
                // Two connectors conflict when they share an exit lane, or when they come from
                // different lanes and pass within 2.6 m. Two that leave one lane for different
                // exits do not, although they start at the same point.
                bool c = sa.next[0] == sb.next[0] ||
                         (sa.entry != sb.entry && polylineDistance(sa.points, sb.points) < 2.6f);
                j.conflicts[a][b] = j.conflicts[b][a] = c;
            }
        }
    }
    // 5. Crossings at a junction's mouth take its lights.
    for (Crossing& x : crossings) {
        if (!x.atJunction) continue;
        for (std::size_t j = 0; j < junctions.size(); ++j) {
            if (!inside(junctions[j], x.center, 4.5f)) continue;
            x.junction = int(j);
            // `across` points over the road, so when it lies along x the road itself runs along z,
            // which is group 0 as in lightGroup.
            x.group = std::abs(x.across.x) >= std::abs(x.across.z) ? 0 : 1;
            break;
        }
    }
    markCrossings();
    makeSpawnSlots();
}

// `a` and `b` refer into segments, and the push_back near the end can move that storage. They must
// not be used after it, which is why the last steps go back to indices.
void LaneGraph::addConnector(int junction, int in, int out) {
    const Segment& a = segments[in];
    const Segment& b = segments[out];
    Vec3 p0 = a.points.back();
    Vec3 p2 = b.points.front();
    Vec3 dIn = normalized(p0 - a.points.front());
    Vec3 dOut = normalized(b.points.back() - p2);
    if (dot(dIn, dOut) < -0.9f) return;  // the way back along the same road
    Segment c;
    c.isLane = false;
    c.junction = junction;
    c.entry = in;
    c.next = {out};
    float turn = cross(dIn, dOut).y;
    // A dot product above 0.7, a bend of up to about 45 degrees, counts as straight on. Coming in
    // along +z and leaving along +x gives a positive y, hence +1.
    c.turn = dot(dIn, dOut) > 0.7f ? 0 : (turn > 0 ? 1 : -1);
    // A quadratic curve whose control point is where the two lanes' lines meet.
    Vec3 ctrl = (p0 + p2) * 0.5f;
    float denom = dIn.x * dOut.z - dIn.z * dOut.x;
    // Intersects the two lanes' lines: with p0 at the origin heading +z and p2 at (6,0,6) heading
    // +x, denom is -1 and t is 6, so the control point is (0,0,6). Nearly parallel lines have no
    // usable intersection and keep the midpoint.
    if (c.turn != 0 && std::abs(denom) > 1e-3f) {
        Vec3 d = p2 - p0;
        float t = (d.x * dOut.z - d.z * dOut.x) / denom;
        ctrl = p0 + dIn * t;
    }
    const int steps = c.turn == 0 ? 1 : 8;
    const float h0 = a.height.empty() ? 0 : a.height.back();
    const float h2 = b.height.empty() ? 0 : b.height.front();
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / steps;
        c.points.push_back(p0 * ((1 - t) * (1 - t)) + ctrl * (2 * (1 - t) * t) + p2 * (t * t));
        c.height.push_back(h0 + (h2 - h0) * t);
    }
    measure(c);
    if (c.turn == 0) {
        c.speedLimit = std::min(a.speedLimit, b.speedLimit);
    } else {
        float radius = std::max(2.0f, distance(p0, ctrl));
        // Tighter turns are slower: a radius of 6 m gives sqrt(15) + 1, about 4.9 m/s, unless the
        // entry lane's limit is lower.
        c.speedLimit = std::min(a.speedLimit, std::sqrt(2.5f * radius) + 1.0f);
    }
    int id = int(segments.size());
    segments.push_back(c);
    segments[in].next.push_back(id);
    junctions[junction].connectors.push_back(id);
}

void LaneGraph::markCrossings() {
    for (Segment& seg : segments) {
        if (!seg.isLane) continue;
        for (std::size_t ci = 0; ci < crossings.size(); ++ci) {
            // Records the first 25 cm sample inside the strip, so the stored distance can lie up
            // to one step past the true edge. Where strips overlap, crossingAt reports only the
            // lowest index.
            for (float s = 0; s <= seg.length; s += 0.25f) {
                if (crossingAt(pointAt(int(&seg - segments.data()), s)) == int(ci)) {
                    seg.crossings.push_back({s, int(ci)});
                    break;
                }
            }
        }
        // Crossings were added in index order; sorting by distance puts them in the order a car
        // meets them.
        std::sort(seg.crossings.begin(), seg.crossings.end());
    }
}

void LaneGraph::makeSpawnSlots() {
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& seg = segments[i];
        if (!seg.isLane) continue;
        // Slots keep 8 m from both ends: a 90 m lane gets 8, 20, 32, 44, 56, 68 and 80, and one
        // under 16 m gets none. A zebra whose edge is at 18.5 removes the slot at 20.
        for (float s = 8; s <= seg.length - 8; s += 12) {
            bool nearCrossing = false;
            // The crossings at a junction's mouth lie beyond the slots nearest the junction.
            for (auto& [cs, ci] : seg.crossings)
                nearCrossing |= !crossings[ci].atJunction && std::abs(cs - s) < 7;
            if (!nearCrossing) spawnSlots.push_back({int(i), s});
        }
    }
}

// A distance outside the segment is clamped to its nearer end. The segment must have at least two
// points, as those made by build do.
Vec3 LaneGraph::pointAt(int segment, float s, Vec3* tangent) const {
    const Segment& seg = segments[segment];
    std::size_t i = 1;
    while (i + 1 < seg.points.size() && seg.at[i] < s) ++i;
    const Vec3& a = seg.points[i - 1];
    const Vec3& b = seg.points[i];
    float len = seg.at[i] - seg.at[i - 1];
    float t = len > 0 ? std::clamp((s - seg.at[i - 1]) / len, 0.0f, 1.0f) : 0;
    if (tangent) *tangent = len > 0 ? (b - a) / len : Vec3{0, 0, 1};
    return a + (b - a) * t;
}

Vec3 LaneGraph::roadPointAt(int segment, float s, Vec3* tangent) const {
    const Segment& seg = segments[segment];
    Vec3 p = pointAt(segment, s, tangent);
    if (seg.height.size() != seg.points.size()) return p;
    std::size_t i = 1;
    while (i + 1 < seg.points.size() && seg.at[i] < s) ++i;
    const float len = seg.at[i] - seg.at[i - 1];
    const float t = len > 0 ? std::clamp((s - seg.at[i - 1]) / len, 0.0f, 1.0f) : 0;
    const float rise = seg.height[i] - seg.height[i - 1];
    p.y = seg.height[i - 1] + rise * t;
    // The map tangent has unit length, so adding rise over map length gives the slope: 1 m up in
    // 10 m along +z makes (0, 0.1, 1) before normalizing.
    if (tangent && len > 0) *tangent = normalized(*tangent + Vec3{0, rise / len, 0});
    return p;
}

LightColour LaneGraph::junctionLight(int junction, int group, double time) const {
    const Junction& j = junctions[junction];
    if (!j.lit || group < 0) return LightColour::Green;
    // One way's turn with its all-red time is half the cycle: 14, 3 and 2 give 19 s of 38. Group 1
    // is shifted by that half, so when group 0 is at 0 and green, group 1 is at 19 and red.
    const float half = j.green + j.amber + j.clear;
    float t = float(std::fmod(time + j.offset, 2.0 * half));
    if (group == 1) t = std::fmod(t + half, 2 * half);
    return cycleColour(t, j.green, j.amber);
}

LightColour LaneGraph::lightFor(int lane, double time) const {
    const Segment& seg = segments[lane];
    if (seg.junction < 0) return LightColour::Green;
    return junctionLight(seg.junction, seg.lightGroup, time);
}

LightColour LaneGraph::crossingLight(int crossing, double time) const {
    const Crossing& c = crossings[crossing];
    if (!c.lit) return LightColour::Green;
    float t = float(std::fmod(time + c.offset, double(kCrossingCycle)));
    return cycleColour(t, 20, 3);
}

bool LaneGraph::walkLight(int crossing, double time) const {
    const Crossing& c = crossings[crossing];
    if (c.junction >= 0 && junctions[c.junction].lit) {
        // Looking ahead stops walkers from starting shortly before the cars get green. With 14, 3
        // and 2 s, group 0 is red from 17 to 38, so walking may begin from 17 until just before
        // 30.
        return junctionLight(c.junction, c.group, time) == LightColour::Red &&
               junctionLight(c.junction, c.group, time + kWalkClearSeconds) == LightColour::Red;
    }
    return !c.lit || crossingLight(crossing, time) == LightColour::Red;
}

// Both arguments must be connectors, because their positions in the junction's list index the
// conflict matrix. Connectors of different junctions never conflict.
bool LaneGraph::conflict(int connectorA, int connectorB) const {
    const Segment& a = segments[connectorA];
    const Segment& b = segments[connectorB];
    if (a.junction < 0 || a.junction != b.junction) return false;
    const Junction& j = junctions[a.junction];
    auto ia =
        std::find(j.connectors.begin(), j.connectors.end(), connectorA) - j.connectors.begin();
    auto ib =
        std::find(j.connectors.begin(), j.connectors.end(), connectorB) - j.connectors.begin();
    return j.conflicts[ia][ib];
}

bool LaneGraph::onRoad(const Vec3& p, float margin) const {
    Vec3 q = flat(p);
    for (const Junction& j : junctions)
        if (inside(j, q, margin)) return true;
    for (const Segment& seg : segments) {
        if (!seg.isLane) continue;
        // build gives each lane just two points, so the first and last describe it fully.
        if (pointSegmentDistance(q, seg.points.front(), seg.points.back()) <= margin) return true;
    }
    return false;
}

int LaneGraph::crossingAt(const Vec3& p) const {
    Vec3 q = flat(p);
    for (std::size_t i = 0; i < crossings.size(); ++i) {
        const Crossing& c = crossings[i];
        Vec3 d = q - c.center;
        float a = dot(d, c.across);
        // Taking away the part along `across` leaves only the offset along the road.
        float along = magnitude(d - c.across * a);
        if (std::abs(a) <= c.halfAcross && along <= c.halfAlong) return int(i);
    }
    return -1;
}

}  // namespace bd

/*
 * Builds a graph of walking lines and answers questions about it. The build has three stages, each
 * resting on the one before: pavement lines become nodes and edges, loose ends are tied to nearby
 * lines, and crossings are linked to the lines at both kerbs. Joining a line partway splits its
 * edge, so the vectors grow during the build; indices stay valid through that, but references into
 * them may not. Lengths and distances are measured on the flat, while node positions can carry
 * height.
 */
#include "platform/walkers/WalkGraph.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/traffic/LaneGraph.h"

namespace bd {

namespace {

constexpr float kMergeDistance = 0.5f;  // line ends closer than this are one node
constexpr float kJoinReach = 10;        // m: a loose end joins a line this near
constexpr float kCrossingReach = 8;     // m: a crossing's end joins a line this near

Vec3 flat(Vec3 v) {
    v.y = 0;
    return v;
}

// The fraction along the segment is found on the flat but applied to the full points, so the
// result keeps the line's height.
Vec3 closestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = flat(b - a);
    const float len2 = dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(dot(flat(p - a), ab) / len2, 0.0f, 1.0f) : 0;
    return a + (b - a) * t;
}

}  // namespace

bool WalkGraph::Strip::contains(const Vec3& p, float margin) const {
    return distanceTo(p) <= margin;
}

// Splits the offset into its part along the unit vector across and the rest, then measures how far
// each goes past its half extent. With half extents 5 and 1.5, a point 8 m across and 5.5 m along
// is over by 3 and 4, so 5 m away.
float WalkGraph::Strip::distanceTo(const Vec3& p) const {
    const Vec3 d = flat(p - center);
    const float a = dot(d, across);
    const float along = magnitude(d - across * a);
    const float ox = std::max(0.0f, std::abs(a) - halfAcross);
    const float oz = std::max(0.0f, along - halfAlong);
    return std::sqrt(ox * ox + oz * oz);
}

// Starts from nothing, so node and edge indices kept from an earlier build no longer apply.
void WalkGraph::build(const World& world, const LaneGraph* lanes) {
    nodes.clear();
    edges.clear();
    areas.clear();
    strips.clear();

    // 1. Every pavement's ground and walk lines.
    for (Pavement* pavement : world.findObjectsOfType<Pavement>()) {
        areas.push_back(pavement->area());
        for (const auto& [a, b] : pavement->walkLines()) {
            // Ends this close would become the same node, and the edge would loop back to it.
            if (distance(flat(a), flat(b)) < kMergeDistance) continue;
            addEdge(nodeAt(a), nodeAt(b), -1);
        }
    }

    // 2. A line's loose end joins the nearest line of a neighbouring pavement.
    const std::size_t lineNodes = nodes.size();
    for (std::size_t n = 0; n < lineNodes; ++n) {
        // The count is read afresh for each node: an end that an earlier one has just joined now
        // has two edges and is passed over.
        if (nodes[n].edges.size() != 1) continue;
        Vec3 at;
        const int e = nearestEdge(nodes[n].p, kJoinReach, int(n), at);
        if (e < 0) continue;
        const int m = split(e, at);
        if (m != int(n)) addEdge(int(n), m, -1);
    }

    // 3. Crossings whose two ends reach a pavement: across the street, and from each end to
    //    the nearest walk line on its pavement.
    if (!lanes) return;
    for (std::size_t ci = 0; ci < lanes->crossings.size(); ++ci) {
        const LaneGraph::Crossing& c = lanes->crossings[ci];
        Strip s{int(ci), flat(c.center), normalized(flat(c.across)), c.halfAcross, c.halfAlong};
        Vec3 ends[2], joins[2];
        int joinEdges[2];
        // Both ends are checked before anything is added, so a crossing that fails leaves no nodes
        // or edges behind.
        bool reaches = true;
        for (int k = 0; k < 2 && reaches; ++k) {
            const float sign = k == 0 ? -1.0f : 1.0f;
            ends[k] = s.center + s.across * (sign * s.halfAcross);
            // The test point lies 0.6 m beyond the strip's end: with halfAcross 5 the ends are at
            // -5 and 5, and the tests at -5.6 and 5.6.
            const Vec3 onKerb = ends[k] + s.across * (sign * 0.6f);
            const PavementArea* area = nullptr;
            for (const PavementArea& a : areas)
                if (a.contains(onKerb, 0)) area = &a;
            if (!area) {
                reaches = false;
                break;
            }
            ends[k].y = 0;
            joinEdges[k] = nearestEdge(ends[k], kCrossingReach, -1, joins[k]);
            // The join must be on the same pavement as the kerb point, not merely within reach.
            reaches = joinEdges[k] >= 0 && area->contains(joins[k], 0.01f);
        }
        if (!reaches) continue;
        strips.push_back(s);
        const int a = int(nodes.size());
        // Added directly rather than through nodeAt, so the crossing's end stays a node of its own
        // even beside an existing one.
        nodes.push_back({ends[0], {}});
        const int b = int(nodes.size());
        nodes.push_back({ends[1], {}});
        addEdge(a, b, int(ci));
        // The second join may split the edge the first one split: look it up again.
        for (int k = 0; k < 2; ++k) {
            Vec3 at;
            const int e = nearestEdge(ends[k], kCrossingReach, k == 0 ? a : b, at);
            if (e < 0) continue;
            addEdge(k == 0 ? a : b, split(e, at), -1);
        }
    }
}

// The first node within the merge distance wins and keeps its own position.
int WalkGraph::nodeAt(const Vec3& p) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (distance(flat(nodes[i].p), flat(p)) < kMergeDistance) return int(i);
    nodes.push_back({p, {}});
    return int(nodes.size()) - 1;
}

int WalkGraph::addEdge(int a, int b, int crossing) {
    Edge e;
    e.a = a;
    e.b = b;
    e.length = distance(flat(nodes[a].p), flat(nodes[b].p));
    e.crossing = crossing;
    edges.push_back(e);
    const int id = int(edges.size()) - 1;
    nodes[a].edges.push_back(id);
    nodes[b].edges.push_back(id);
    return id;
}

// Cuts a pavement edge at p and returns the node there, or an existing end if p is within the
// merge distance of it. A 10 m edge cut at 4 m keeps its index with length 4, and a new edge takes
// the other 6.
int WalkGraph::split(int edge, const Vec3& p) {
    Edge& e = edges[edge];
    if (distance(flat(p), flat(nodes[e.a].p)) < kMergeDistance) return e.a;
    if (distance(flat(p), flat(nodes[e.b].p)) < kMergeDistance) return e.b;
    const int b = e.b;
    const int n = int(nodes.size());
    nodes.push_back({p, {}});
    // The edge now ends at the new node; a new edge goes on from there to the old end.
    e.b = n;
    e.length = distance(flat(nodes[e.a].p), flat(p));
    nodes[n].edges.push_back(edge);
    auto& atB = nodes[b].edges;
    // The old end must forget this edge before addEdge gives it the new one. That call may also
    // move the edges in memory, so e is not used after it.
    atB.erase(std::remove(atB.begin(), atB.end(), edge), atB.end());
    addEdge(n, b, -1);
    return n;
}

int WalkGraph::nearestEdge(const Vec3& from, float reach, int node, Vec3& at) const {
    int best = -1;
    float bestDistance = reach;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Edge& e = edges[i];
        if (e.crossing >= 0 || e.a == node || e.b == node) continue;
        const Vec3 q = closestOnSegment(from, nodes[e.a].p, nodes[e.b].p);
        const float d = distance(flat(q), flat(from));
        // The distance is tested first, which spares the sampling of the way for edges that could
        // not win.
        if (d >= bestDistance || !onPavements(from, q)) continue;
        bestDistance = d;
        best = int(i);
        at = q;
    }
    return best;
}

bool WalkGraph::onPavements(const Vec3& a, const Vec3& b) const {
    const float len = distance(flat(a), flat(b));
    // A way of 1.1 m gets 4 steps of 0.275 m, both ends included. Each sample may be on a
    // different pavement, so a way can lead from one onto another that touches it.
    const int steps = std::max(1, int(len / 0.25f));
    for (int i = 0; i <= steps; ++i) {
        const Vec3 p = a + (b - a) * (float(i) / steps);
        bool on = false;
        for (const PavementArea& area : areas) on = on || area.contains(p, 0.01f);
        if (!on) return false;
    }
    return true;
}

bool WalkGraph::onWalkway(const Vec3& p, float margin) const {
    for (const PavementArea& a : areas)
        if (a.contains(p, margin)) return true;
    for (const Strip& s : strips)
        if (s.contains(p, margin)) return true;
    return false;
}

float WalkGraph::groundAt(const Vec3& p) const {
    float top = 0;
    bool found = false;
    for (const PavementArea& a : areas) {
        if (!a.contains(p, 0)) continue;
        // Where pavements overlap the highest top wins; found lets a top below zero count instead
        // of losing to the initial 0.
        top = found ? std::max(top, a.top) : a.top;
        found = true;
    }
    return top;
}

// fromNode must be an end of the edge, as otherEnd does not check it. On an 8 m edge, 2 m along
// from b is a quarter of the way from b to a.
Vec3 WalkGraph::pointOn(int edge, int fromNode, float along) const {
    const Edge& e = edges[edge];
    const Vec3& a = nodes[fromNode].p;
    const Vec3& b = nodes[otherEnd(edge, fromNode)].p;
    const float t = e.length > 0 ? std::clamp(along / e.length, 0.0f, 1.0f) : 0;
    return a + (b - a) * t;
}

// Null for a crossing that build turned down; WalkerSystem then does not let anyone cross.
const WalkGraph::Strip* WalkGraph::strip(int crossing) const {
    for (const Strip& s : strips)
        if (s.crossing == crossing) return &s;
    return nullptr;
}

}  // namespace bd

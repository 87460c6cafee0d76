/*
 * Turns a hand-placed set of nodes and links into a line of points to drive through. Both
 * directions of each usable link are derived on demand by links(), and the searches work on that
 * list, so edits to nodes, roads or paths take effect on the next call. A route usually starts
 * with nearestLane, which finds where a position lies; findPath then picks a chain of nodes, and
 * lanePoints turns the chain into lane positions. Lane geometry comes from rightOf and laneOffset,
 * with directions flattened to the ground plane.
 */
#include "tools/RouteGraph.h"

#include <algorithm>
#include <limits>
#include <queue>

namespace bd {

namespace {

Vec3 flat(Vec3 v) {
    v.y = 0;
    return v;
}

// Distance from p to the segment a-b on the ground plane, with the fraction along it.
float segmentDistance(const Vec3& p, const Vec3& a, const Vec3& b, float& t) {
    Vec3 ab = flat(b - a);
    float len2 = glm::dot(ab, ab);
    // The fraction is clamped so that points beyond an end measure to that end. A segment with
    // almost no ground length would divide by nearly zero, so it counts as the single point a.
    t = len2 > 1e-6f ? std::clamp(glm::dot(flat(p - a), ab) / len2, 0.0f, 1.0f) : 0.0f;
    return magnitude(flat(p - (a + ab * t)));
}

}  // namespace

Vec3 RouteGraph::rightOf(const Vec3& direction) {
    Vec3 d = normalized(flat(direction));
    // A quarter turn about the vertical: heading +z (0, 0, 1) gives +x (1, 0, 0).
    return {d.z, 0, -d.x};
}

// Indexes nodes without a check, so the link must be one that links() produced for the current
// nodes.
Vec3 RouteGraph::laneStart(const Link& l) const {
    Vec3 a = nodes[static_cast<std::size_t>(l.from)];
    Vec3 b = nodes[static_cast<std::size_t>(l.to)];
    return l.road ? a + rightOf(b - a) * laneOffset : a;
}

Vec3 RouteGraph::laneEnd(const Link& l) const {
    Vec3 a = nodes[static_cast<std::size_t>(l.from)];
    Vec3 b = nodes[static_cast<std::size_t>(l.to)];
    return l.road ? b + rightOf(b - a) * laneOffset : b;
}

std::vector<RouteGraph::Link> RouteGraph::links() const {
    std::vector<Link> out;
    const int n = static_cast<int>(nodes.size());
    auto add = [&](const std::vector<std::vector<int>>& pairs, bool road) {
        for (const std::vector<int>& p : pairs) {
            // Pairs of the wrong size, self-loops and indices outside nodes are dropped here,
            // which lets the other methods index by link without checking.
            if (p.size() != 2 || p[0] == p[1]) continue;
            if (p[0] < 0 || p[1] < 0 || p[0] >= n || p[1] >= n) continue;
            out.push_back({p[0], p[1], road});
            out.push_back({p[1], p[0], road});
        }
    };
    // Roads go first, so findLink returns the road when a road and a path join the same two nodes.
    add(roads, true);
    add(paths, false);
    return out;
}

bool RouteGraph::findLink(int a, int b, Link& out) const {
    for (const Link& l : links()) {
        if (l.from == a && l.to == b) {
            out = l;
            return true;
        }
    }
    return false;
}

// Dijkstra's search. Length plus extraCost must not be negative, since a settled node is taken as
// final; an infinite extra cost closes a link.
std::vector<int> RouteGraph::findPath(int from, int to,
                                      const std::function<float(const Link&)>& extraCost) const {
    const int n = static_cast<int>(nodes.size());
    if (from < 0 || to < 0 || from >= n || to >= n) return {};
    std::vector<Link> all = links();
    std::vector<float> cost(static_cast<std::size_t>(n), std::numeric_limits<float>::infinity());
    std::vector<int> previous(static_cast<std::size_t>(n), -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[static_cast<std::size_t>(from)] = 0;
    open.push({0, from});
    while (!open.empty()) {
        auto [c, at] = open.top();
        open.pop();
        // Improved nodes are pushed again rather than updated in the queue, so an entry dearer
        // than the recorded cost is stale.
        if (c > cost[static_cast<std::size_t>(at)]) continue;
        if (at == to) break;
        for (const Link& l : all) {
            if (l.from != at) continue;
            float step = distance(nodes[static_cast<std::size_t>(l.from)],
                                  nodes[static_cast<std::size_t>(l.to)]);
            if (extraCost) step += extraCost(l);
            float next = c + step;
            if (next < cost[static_cast<std::size_t>(l.to)]) {
                cost[static_cast<std::size_t>(l.to)] = next;
                previous[static_cast<std::size_t>(l.to)] = at;
                open.push({next, l.to});
            }
        }
    }
    // An unreached target has no predecessor. When from equals to, that is normal and the result
    // is the single node.
    if (from != to && previous[static_cast<std::size_t>(to)] < 0) return {};
    std::vector<int> chain;
    for (int at = to; at >= 0; at = at == from ? -1 : previous[static_cast<std::size_t>(at)]) {
        chain.push_back(at);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

bool RouteGraph::nearestLane(const Vec3& p, const Vec3& heading, Link& out, float& along) const {
    float best = std::numeric_limits<float>::infinity();
    bool found = false;
    Vec3 h = normalized(flat(heading));
    for (const Link& l : links()) {
        Vec3 a = laneStart(l);
        Vec3 b = laneEnd(l);
        float t = 0;
        float d = segmentDistance(p, a, b, t);
        // A lane heading against the bus counts as far away: the bus keeps its direction.
        if (magnitude(h) > 0 && glm::dot(normalized(flat(b - a)), h) < 0.3f) d += 1000;
        if (d < best) {
            best = d;
            out = l;
            along = t;
            found = true;
        }
    }
    return found;
}

std::vector<Vec3> RouteGraph::lanePoints(const std::vector<int>& chain) const {
    std::vector<Vec3> points;
    std::vector<Link> chainLinks;
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        Link l;
        // No points have been added yet, so a chain with an unlinked pair gives an empty result,
        // not a partial route.
        if (!findLink(chain[i], chain[i + 1], l)) return points;
        chainLinks.push_back(l);
    }
    if (chainLinks.empty()) return points;
    points.push_back(laneStart(chainLinks.front()));
    for (std::size_t i = 1; i < chainLinks.size(); ++i) {
        const Link& in = chainLinks[i - 1];
        const Link& out = chainLinks[i];
        Vec3 node = nodes[static_cast<std::size_t>(in.to)];
        Vec3 d1 = normalized(flat(node - nodes[static_cast<std::size_t>(in.from)]));
        Vec3 d2 = normalized(flat(nodes[static_cast<std::size_t>(out.to)] - node));
        float turn = glm::dot(d1, d2);
        if (in.road && out.road && turn > -0.5f) {
            // Where the two lanes meet: the corner of the right-hand lanes.
            points.push_back(node + (rightOf(d1) + rightOf(d2)) * (laneOffset / (1 + turn)));
        } else if (in.road && !out.road) {
            // Leaving the street: from the lane straight onto the driveway, not back to the
            // centre line first.
            points.push_back(laneEnd(in));
        } else if (!in.road && out.road) {
            points.push_back(laneStart(out));
        } else {
            points.push_back(laneEnd(in));
            // Between two paths both points are the node itself, so one is enough. A sharp turn
            // between roads needs both, to cross from one side of the street to the other.
            if (distance(laneEnd(in), laneStart(out)) > 0.1f) points.push_back(laneStart(out));
        }
    }
    points.push_back(laneEnd(chainLinks.back()));
    return points;
}

void RouteGraph::describe(Describe<RouteGraph>& d) {
    d.field("nodes", &RouteGraph::nodes)
        .field("roads", &RouteGraph::roads)
        .field("paths", &RouteGraph::paths)
        .field("laneOffset", &RouteGraph::laneOffset);
}

}  // namespace bd

#pragma once
// The drivable lanes of a city, for the driver bot. Nodes sit on the streets' centre lines
// (junctions and the points where driveways leave a street). A road joins two nodes and is
// driven on the right-hand lane, `laneOffset` metres right of its centre line, in either
// direction; a path (a driveway or a car park aisle) joins two nodes and is driven on its
// centre line.
//
// Scene data:
//   {"type": "RouteGraph", "nodes": [[0, 0, -100], [0, 0, 0]], "roads": [[0, 1]],
//    "paths": [], "laneOffset": 2.5}
#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace bd {

class RouteGraph : public Component {
public:
    std::vector<Vec3> nodes;
    std::vector<std::vector<int>> roads;  // [a, b]: a two-way street between nodes a and b
    std::vector<std::vector<int>> paths;  // [a, b]: a two-way lane on its centre line
    float laneOffset = 2.5f;

    // One direction of a link.
    struct Link {
        int from = -1;
        int to = -1;
        bool road = false;  // driven on the right-hand lane
    };

    // Where a link is driven: its lane's start and end.
    Vec3 laneStart(const Link& l) const;
    Vec3 laneEnd(const Link& l) const;
    // Every link in both directions; links naming a missing node are left out.
    std::vector<Link> links() const;
    // The link from a to b, if there is one.
    bool findLink(int a, int b, Link& out) const;

    // The cheapest chain of nodes from `from` to `to` (both included), empty when there is
    // none. `extraCost` may add to a link's length (a bus stop to keep clear of).
    std::vector<int> findPath(int from, int to,
                              const std::function<float(const Link&)>& extraCost = {}) const;

    // The link whose lane passes nearest to `p`, preferring lanes heading along `heading`
    // when it is not zero; false when the graph has no links. `along` is how far along the
    // lane (0...1) the nearest point lies.
    bool nearestLane(const Vec3& p, const Vec3& heading, Link& out, float& along) const;

    // The points to drive through for a chain of nodes: lane corners at the junctions,
    // the centre line on paths.
    std::vector<Vec3> lanePoints(const std::vector<int>& chain) const;

    static Vec3 rightOf(const Vec3& direction);  // the horizontal right of a direction

    static void describe(Describe<RouteGraph>& d);
};

}  // namespace bd

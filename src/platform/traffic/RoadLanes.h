#pragma once
// The lanes a road piece carries, in the piece's own frame: each from where traffic enters it to
// where it leaves, with its speed limit; and the pedestrian crossings painted on it. The
// traffic joins the lanes of every piece into one lane graph: a lane that ends inside a
// junction leads on to every lane that starts there (no turning back), so a city gets its
// traffic from its layout.
//
//   {"type": "RoadLanes", "lanes": [{"from": [2.5, 0, -45], "to": [2.5, 0, 45],
//   "speedLimit": 13.9}],
//    "crossings": [{"center": [0, 0, -25], "size": [10, 0, 3], "lit": false}]}
#include <vector>

#include "platform/core/Component.h"

namespace bd {

struct LaneData {
    Vec3 from{0, 0, 0};
    Vec3 to{0, 0, 1};
    float speedLimit = 13.9f;  // m/s (50 km/h)

    static void describe(Describe<LaneData>& d);
};

// A crossing: a strip across the road, `size` x across the road and z along it. A lit crossing
// has its own lights: cars stop at red while walkers have their walk phase; at a zebra walkers
// may always go and cars give way to anyone on it. A crossing `atJunction` goes with the lights
// of the junction it lies at: walkers cross while the cars of its road have red, and the cars
// turning in give way to them; where there is no lit junction it is a zebra.
struct CrossingData {
    Vec3 center{0, 0, 0};
    Vec3 size{10, 0, 3};
    bool lit = false;
    bool atJunction = false;

    static void describe(Describe<CrossingData>& d);
};

class RoadLanes : public Component {
public:
    std::vector<LaneData> lanes;
    std::vector<CrossingData> crossings;

    static void describe(Describe<RoadLanes>& d);
};

}  // namespace bd

#pragma once
// The city's lane graph, built from the lanes of its road pieces and its junctions: lanes with a
// direction and a speed limit, the connectors that carry a lane through a junction to each lane
// leaving it (its turn choices), which connectors cross or merge (two cars never use them at
// once), the traffic lights of each junction, the crossings on the lanes and the spawn slots.
// Every piece a car drives is a segment: a polyline on the ground, measured from its start.
// The graph works on the map (its points lie at height 0, so a street climbing a hill is as
// long as it is on the map); each point also keeps the height of the road there, so a car
// climbs and tilts with the street it drives.
#include <vector>

#include "platform/core/Math.h"

namespace bd {

class World;

enum class LightColour { Green, Amber, Red };

class LaneGraph {
public:
    struct Segment {
        std::vector<Vec3> points;   // world, on the ground
        std::vector<float> at;      // distance from the start at each point
        std::vector<float> height;  // the road's height at each point
        float length = 0;
        float speedLimit = 13.9f;  // m/s
        bool isLane = true;        // false: a connector through a junction
        int junction = -1;         // lane: the junction it ends in; connector: the one it crosses
        int startJunction = -1;    // lane: the junction it starts in
        std::vector<int> next;     // lane: the connectors from its end; connector: its exit lane
        int entry = -1;            // connector: the lane it comes from
        int turn = 0;              // connector: -1 left, 0 straight on, +1 right
        int lightGroup = -1;       // lane: the light it stops at (0 along z, 1 along x), -1 none
        // Crossings on the lane: distance of the crossing's near edge, and its index.
        std::vector<std::pair<float, int>> crossings;
    };
    struct Junction {
        Vec3 center{0, 0, 0};
        Vec3 halfSize{5, 0, 5};  // world, along x and z
        bool lit = false;
        float green = 14, amber = 3, clear = 2;
        float offset = 0;                          // seconds: junctions do not all change at once
        std::vector<int> approaches;               // lanes ending here
        std::vector<int> connectors;               // segments through it
        std::vector<std::vector<bool>> conflicts;  // by index into `connectors`
    };
    struct Crossing {
        Vec3 center{0, 0, 0};
        Vec3 across{1, 0, 0};  // world direction across the road
        float halfAcross = 5;
        float halfAlong = 1.5f;
        bool lit = false;
        float offset = 0;
        // A crossing at a junction's mouth goes with that junction's lights: walkers cross
        // while the cars of the road it crosses have red (and will for a while yet); the cars
        // turning in give way to them. -1: at no junction.
        bool atJunction = false;
        int junction = -1;
        int group = 0;  // the light group of the road it crosses
    };
    struct SpawnSlot {
        int segment;
        float s;
    };

    std::vector<Segment> segments;
    std::vector<Junction> junctions;
    std::vector<Crossing> crossings;
    std::vector<SpawnSlot> spawnSlots;

    // Builds the graph from every RoadLanes and RoadJunction in the world.
    void build(const World& world);

    // The point `s` metres along a segment, and the direction of travel there.
    Vec3 pointAt(int segment, float s, Vec3* tangent = nullptr) const;
    // The same point on the road itself (at the road's height), and the direction of travel
    // there, climbing or falling with the road.
    Vec3 roadPointAt(int segment, float s, Vec3* tangent = nullptr) const;
    // The light a lane's cars see at its end, at game time `time`; green where there is none.
    LightColour lightFor(int lane, double time) const;
    LightColour junctionLight(int junction, int group, double time) const;
    // A lit crossing's lights for the cars (the walkers walk while the cars have red).
    LightColour crossingLight(int crossing, double time) const;
    // Whether walkers may step onto a crossing at game time `time`: always at a zebra (and at a
    // junction without lights), in the walk phase of a lit crossing's own lights, and at a lit
    // junction while the cars of the road it crosses have red now and `kWalkClearSeconds` on.
    bool walkLight(int crossing, double time) const;
    // Whether the two connectors of a junction may not be used at once.
    bool conflict(int connectorA, int connectorB) const;
    // Whether a point lies on a lane or in a junction, within `margin` metres of a lane's
    // centre line or of a junction's square.
    bool onRoad(const Vec3& p, float margin) const;
    // The crossing whose strip holds the point, or -1.
    int crossingAt(const Vec3& p) const;

    static constexpr float kWalkClearSeconds = 8;  // time enough to walk across a street
    static constexpr float kCrossingCycle =
        35;  // a lit crossing: 20 s green, 3 amber, 10 walk, 2 clear

private:
    void addConnector(int junction, int in, int out);
    void markCrossings();
    void makeSpawnSlots();
};

}  // namespace bd

#pragma once
// The paths people walk, taken from the scene: the walk lines of every pavement, their loose
// ends joined to the nearest line of a neighbouring pavement, and the street crossings whose
// two ends both reach a pavement, each end joined to the nearest walk line there. Where
// people may be at all is the pavements' ground and the crossings' strips.
#include <vector>

#include "platform/core/Math.h"
#include "platform/walkers/Pavement.h"

namespace bd {

class LaneGraph;
class World;

class WalkGraph {
public:
    struct Node {
        Vec3 p{0, 0, 0};
        std::vector<int> edges;
    };
    struct Edge {
        int a = 0, b = 0;
        float length = 0;
        int crossing = -1;  // the street crossing it goes over (the lane graph's index), or -1
    };
    // A crossing's strip on the street.
    struct Strip {
        int crossing = -1;
        Vec3 center{0, 0, 0};
        Vec3 across{1, 0, 0};
        float halfAcross = 5, halfAlong = 1.5f;

        bool contains(const Vec3& p, float margin) const;
        float distanceTo(const Vec3& p) const;  // 0 inside
    };

    std::vector<Node> nodes;
    std::vector<Edge> edges;
    std::vector<PavementArea> areas;
    std::vector<Strip> strips;  // the crossings people use

    // Builds the paths from every active Pavement, and the crossings of `lanes` if given.
    void build(const World& world, const LaneGraph* lanes);

    // Whether a point is on a pavement or a crossing people use, within `margin` metres.
    bool onWalkway(const Vec3& p, float margin) const;
    // The height of the ground people walk on there: a pavement's top, else the street.
    float groundAt(const Vec3& p) const;
    int otherEnd(int edge, int node) const {
        return edges[edge].a == node ? edges[edge].b : edges[edge].a;
    }
    // The point `along` metres along an edge, walked from its end `fromNode`.
    Vec3 pointOn(int edge, int fromNode, float along) const;
    const Strip* strip(int crossing) const;

private:
    int nodeAt(const Vec3& p);
    int addEdge(int a, int b, int crossing);
    int split(int edge, const Vec3& p);
    // The nearest point on a pavement edge (not touching `node`) within `reach` whose way there
    // stays on the pavements; -1 when there is none.
    int nearestEdge(const Vec3& from, float reach, int node, Vec3& at) const;
    bool onPavements(const Vec3& a, const Vec3& b) const;
};

}  // namespace bd

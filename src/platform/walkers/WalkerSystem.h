#pragma once
// The people walking the city's pavements. When the level runs it makes `crowd.count` figures
// (times the share a weak device keeps, "CrowdShare" in the save store, a percentage read
// once when the level runs) from `figures` (in turn), each where the main camera does not see it
// and away from the bus, and every physics step walks them along the paths of the pavements (see
// WalkGraph):
// - at each corner a walker goes on along a path it did not come by (back at a dead end);
// - it steps onto a crossing only while the crossing's walk signal is on and no car or bus is
//   on it or coming at it, tells the traffic so its cars wait, and tells it again once across;
//   a walker waiting `crossingWait` seconds turns to another path;
// - it keeps right and gives way to the walker ahead, so two never overlap; two that block
//   each other for a few seconds turn round;
// - a bus that would reach it within `stepBackSeconds` makes it step out of the bus's way,
//   on the pavement or the crossing, so a careful driver never touches one; it never walks
//   into the bus's way;
// - nobody ever leaves the pavements and the crossings.
// Figures placed in the scene with a Walker join at the nearest path (within a second), walking
// the way they face. A figure whose Walker is
// switched off stands where it is.
//   {"type": "WalkerSystem", "figures": ["people/Walker"], "crowd": {"count": 30}}
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/walkers/BusWatch.h"
#include "platform/walkers/WalkGraph.h"
#include "platform/walkers/Walker.h"

namespace bd {

class TrafficSystem;

// How many walk and how fast; a scene file that asks for too many, or for paces no one walks,
// is refused.
struct WalkerCrowd {
    int count = 30;
    float minSpeed = 1.1f;  // m/s
    float maxSpeed = 1.6f;

    static constexpr int kMostWalkers = 200;
};

void readValue(const Json& v, WalkerCrowd& out, ReadContext& ctx);

class WalkerSystem : public Component {
public:
    std::vector<Template> figures;
    WalkerCrowd crowd;
    float spawnClearance = 30;  // m: no walker appears nearer the bus
    float stepBackSeconds = 2;  // a bus that would reach a walker this soon sends it aside
    float crossingWait = 40;    // s at a kerb before a walker gives up that crossing

    static constexpr float kRadius = 0.35f;     // a walker's room on the ground
    static constexpr float kGap = 2 * kRadius;  // two walkers' centres never come nearer

    const WalkGraph& graph() const { return graph_; }
    std::vector<Walker*> walkers() const;
    int spawned() const { return spawned_; }
    // Whether the main camera would show a figure standing at `p`.
    bool inView(const Vec3& p) const;
    int crowdSize() const { return crowdSize_; }  // figures made this level, -1 before it runs
    static WalkerSystem* find(const World& world);

    static void describe(Describe<WalkerSystem>& d);

protected:
    void fixedUpdate() override;
    void onDestroy() override;

private:
    struct Entry {
        Ref<Walker> walker;
        int crossing = -1;  // the crossing it told the traffic it is on
    };

    void buildPaths();
    void makeFigures();
    void adoptPlaced();
    bool spawn(Walker& w);
    void join(Walker& w);
    void step(Entry& e, float dt);
    bool stepBack(Walker& w, float dt);
    void walkOn(Entry& e, float dt);
    int chooseNext(const Walker& w, int node, int avoid);
    bool mayCross(int crossing) const;
    bool blockedAhead(const Walker& w, const Vec3& heading) const;
    bool roomAt(const Walker& w, const Vec3& p, float gap) const;
    bool moveTo(Walker& w, const Vec3& p);
    Vec3 pathPoint(const Walker& w, float along) const;
    void pose(Walker& w, const Vec3& facing);
    void turnRound(Walker& w);
    TrafficSystem* traffic() const;

    WalkGraph graph_;
    bool built_ = false;
    std::vector<Entry> entries_;
    int made_ = 0;
    int crowdSize_ = -1;
    int share_ = -1;  // percent of the crowd kept, read once
    int spawned_ = 0;
    double firstStep_ = -1;
    double busSince_ = -1;
    double nextAdopt_ = 0;
    BusWatch bus_;
    Random random_{20231};
    mutable Ref<TrafficSystem> traffic_;
    mutable bool trafficLooked_ = false;
};

}  // namespace bd

#pragma once
// The city's traffic: cars from pools driving the lane graph of the scene's road pieces.
//
// When the level scene starts it reads "TrafficDensity" from the save store (`defaultDensity`
// when it is not stored) and the share of it a weak device keeps, "CrowdShare" (a percentage,
// 100 when not stored), and makes max(1, density x share) cars of each pool, out of sight. At the
// end of the first frame it places them on free spawn slots of the lanes, then sends
// `loadingOperation` to `loadingTarget` once (the level controller's OnLoadingCompleted).
//
// Each physics step every car keeps its lane at the limit, keeps its gap to the car ahead and
// to the bus (it brakes, it never pushes through), slows for turns, stops at red and at amber
// when it can, gives way at junctions (two cars never take crossing or merging ways through a
// junction at once) and never enters a junction whose exit it cannot clear; it gives way to
// anyone on a crossing. A car that has not moved for `stuckSeconds` goes back to its pool and
// another is spawned where the player cannot see it, never inside another body.
//
// Walkers (of another system) tell the traffic when they step on and off a crossing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/traffic/LaneGraph.h"

namespace bd {

class TrafficCar;
class TrafficLightPost;

// A pool: the car templates its cars are made from, in turn.
struct TrafficPool {
    std::string name;
    std::vector<Template> templates;

    static void describe(Describe<TrafficPool>& d);
};

class TrafficSystem : public Component {
public:
    std::vector<TrafficPool> pools;
    int defaultDensity = 10;        // cars per pool when "TrafficDensity" is not stored
    Template lightPostTemplate;     // put up beside each lit stop line; none: no posts
    Ref<GameObject> loadingTarget;  // told once the start-up cars stand
    std::string loadingOperation = "OnLoadingCompleted";
    float stuckSeconds = 30;    // a car standing this long goes back to its pool
    float respawnInterval = 1;  // seconds between two tries to spawn a car again
    float busClearance = 25;    // m: no car is spawned nearer the bus
    float gapTime = 1.2f;       // s: the time gap a car keeps to the one ahead
    float standingGap = 2.5f;   // m: bumper to bumper, standing

    // One car of the traffic as the traffic sees it.
    struct Car {
        Ref<TrafficCar> car;
        int pool = 0;
        bool active = false;
        int segment = -1;
        float s = 0;             // m along the segment (its centre)
        float speed = 0;         // m/s
        int next = -1;           // on a lane: the connector it takes at the end
        bool committed = false;  // it has its way through the junction ahead
        int reserved = -1;       // the connector it holds
        float still = 0;         // seconds without moving
        double lastMoved = 0;    // game time
    };

    // What the game and tests may read.
    int density() const { return density_; }      // the stored value, as read
    int carsPerPool() const { return perPool_; }  // max(1, density x share)
    const std::vector<Car>& cars() const { return cars_; }
    int activeCars() const;
    int recycled() const { return recycled_; }    // cars sent back to their pool so far
    int respawned() const { return respawned_; }  // cars spawned again so far
    bool handedOver() const { return handedOver_; }
    const LaneGraph& graph() const { return graph_; }
    LightColour laneLight(int lane) const;

    // Whether the level controller should wait for this scene's traffic to finish its
    // loading: true while an active traffic with a target has not yet handed over.
    static bool willHandOver(const World& world);
    static TrafficSystem* find(const World& world);

    // Crossings, for walkers: the crossing at a point (-1: none), whether walkers may go
    // (a lit crossing's walk phase; always at a zebra), and stepping on and off.
    int crossingAt(const Vec3& p) const { return graph_.crossingAt(p); }
    bool walkSignal(int crossing) const;
    void enterCrossing(int crossing);
    void leaveCrossing(int crossing);
    bool someoneOnCrossing(int crossing) const;

    // Moves a car to a place of the graph (tests, and the start-up placement).
    void place(Car& car, int segment, float s);
    // Whether a car could appear at that place now: out of the player's sight, no body there.
    bool inSight(const Vec3& p) const;
    bool spaceFree(const Vec3& p, const Vec3& forward, float length, float width) const;

    static void describe(Describe<TrafficSystem>& d);

protected:
    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;

private:
    struct Bus {
        bool present = false;
        Vec3 rear, front;  // its centre line on the ground
        float halfWidth = 1.3f;
        Vec3 velocity{0, 0, 0};
    };

    void makeCars();
    void putUpLightPosts();
    void placeStartupCars();
    void handOver();
    void findBus();
    void measureBus();
    void respawn();
    void recycle(Car& car);
    void showLights();
    // Driving, one physics step (TrafficSystemDrive.cpp).
    void drive(float dt);
    void driveCar(Car& car, float dt);
    float gapAhead(const Car& car, float& leaderSpeed) const;
    float busGap(const Car& car, float lookAhead, float& leaderSpeed) const;
    bool mayEnter(const Car& car, float toStopLine) const;
    bool exitHasRoom(const Car& car, int connector) const;
    bool mustGiveWay(const Car& car, int connector) const;
    void advance(Car& car, float ds);
    void enterSegment(Car& car, int segment, float s);
    void release(Car& car);
    void pose(Car& car);
    void sortCars();

    LaneGraph graph_;
    std::vector<Car> cars_;
    std::vector<std::vector<int>> onSegment_;  // cars by segment, nearest the start first
    std::vector<Ref<TrafficLightPost>> posts_;
    std::vector<int> postLane_;
    std::vector<int> crossingUsers_;
    Ref<GameObject> busObject_;
    Vec3 busLocalMin_{-1.3f, 0, -6}, busLocalMax_{1.3f, 0, 6};
    Bus bus_;
    double nextBusSearch_ = 0;
    double nextRespawn_ = 0;
    int density_ = 10;
    int perPool_ = 10;
    int recycled_ = 0;
    int respawned_ = 0;
    bool handedOver_ = false;
    // The traffic's own frame, which the cars are placed in (see pose).
    std::uint64_t frameStamp_ = 0;
    Mat4 toFrame_{1};
    Quat toFrameRotation_{1, 0, 0, 0};
};

}  // namespace bd

#pragma once
// A driver that plays a level through the bus's real controls: each frame, after the pedals
// and the steering control have written the shared input record of InputManager, it writes
// gas, brake, steering and gear there itself, so the bus drives exactly as it does for a
// player. It follows the lanes of the scene's RouteGraph, keeps right, slows for corners,
// brakes for anything standing in its way, waits for the traffic cars that have their way
// across its own and gives way to people on the crossings and in its path.
//
//   "park":  drives from the spawn point to the layout's marked spot (through the layout's
//            "Route" markers, if it has any) and into it, keeping clear of bus stops.
//   "stops": drives from stop to stop, waits in each stop's zone while the passengers board,
//            and carries on until the level ends (the coin target completes it).
//   "secret:NAME": drives to the secret of that name first and collects it, then parks as
//            "park" does; with the secret not in the scene (found before), it parks at once.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/traffic/TrafficSystem.h"
#include "tools/RouteGraph.h"

namespace bd {

class AutoBarrier;
class BusStop;
class TrafficCar;
class TrafficSystem;
class WalkerSystem;
class WheelDrive;

class DriverBot : public Component {
public:
    std::string mode = "park";  // "park" or "stops"
    std::string secretName;     // a secret to collect before parking; none when empty
    float cruiseSpeed = 7.5f;   // m/s on the streets
    float turnSpeed = 3.5f;     // m/s through a junction corner
    float carParkSpeed = 2.5f;  // m/s on a car park's paths and markers
    float baySpeed = 1.8f;      // m/s into the marked bay
    float braking = 1.6f;       // m/s² the speed plan brakes with
    float lookAhead = 4.0f;     // m of path ahead that the steering aims at, plus 0.5 s
    float turnRadius = 9.0f;    // m: corners are rounded to curves at least this wide
    float wheelBase = 6.0f;     // m between the axles when the bus's wheels do not tell

    // What the bot is doing, for tests and the report of a stuck run.
    std::string status = "waiting";

    // Puts a driver in the current world's level for --autopilot MODE; null (and a logged
    // reason) when the mode is not "park", "stops" or "secret:" and a name.
    static DriverBot* enable(const std::string& mode);

    // The route it follows now (world points on the ground).
    const std::vector<Vec3>& route() const { return route_; }

    static void describe(Describe<DriverBot>& d);

protected:
    void update() override;
    void lateUpdate() override;

private:
    struct Controls {
        float gas = 0;
        float brake = 0;
        float steer = 0;
        int gear = 1;
    };

    void measure(WheelDrive& bus);
    bool plan(WheelDrive& bus);
    bool planPark(WheelDrive& bus, RouteGraph& graph);
    bool planNextStop(WheelDrive& bus, RouteGraph& graph);
    // To the lane point nearest the named secret; false (and the name forgotten) when the
    // secret is not in the scene.
    bool planSecret(WheelDrive& bus, RouteGraph& graph);
    // The lane points from the bus to `goal`: through the graph to the lane passing nearest
    // the goal (the cheaper way in when two are as near), or, given `lastLane`, to that lane,
    // then along it to where it passes the goal.
    std::vector<Vec3> routeTo(WheelDrive& bus, RouteGraph& graph, const Vec3& goal, bool avoidStops,
                              const RouteGraph::Link* lastLane = nullptr);
    Controls drive(WheelDrive& bus);
    void roundCorners();
    // The speed the plan allows here: the route's limits ahead, reachable with `braking`.
    float targetSpeed(const Vec3& at) const;
    bool obstacleAhead(WheelDrive& bus, const Vec3& direction, float range,
                       std::string& what) const;
    // The route's points, a metre apart, from the bus's nose `range` metres on.
    std::vector<Vec3> routeAhead(WheelDrive& bus, float range) const;
    bool carOnRoute(const TrafficCar& car, const std::vector<Vec3>& ahead) const;
    // A traffic car moving across the route ahead, or with its way through a junction across it.
    bool trafficInTheWay(WheelDrive& bus, const std::vector<Vec3>& ahead, std::string& what) const;
    // A person on a crossing the route ahead goes over, or standing or walking in its path.
    bool walkerInTheWay(WheelDrive& bus, const std::vector<Vec3>& ahead, std::string& what) const;
    void write(const Controls& c);

    float axles_ = 6;         // the bus's wheel base, m
    float nose_ = 6;          // its front, m ahead of its origin
    float halfWidth_ = 1.3f;  // half its width, m
    float radius_ = 9;        // the curves it is given, m
    std::vector<Vec3> route_;
    std::vector<float> speedLimit_;  // per route point: the speed allowed from it on
    std::size_t segment_ = 0;
    bool planned_ = false;
    bool finished_ = false;   // at the end of the route (parked, or in a stop's zone)
    Ref<BusStop> stop_;       // the stop driven to, in "stops" mode
    Ref<GameObject> secret_;  // the secret driven to first, while it is there
    std::vector<Ref<BusStop>> served_;
    bool sawBoarding_ = false;
    float waitUntil_ = 0;
    float slowSince_ = -1;
    float reverseUntil_ = 0;
    Controls controls_;
    mutable bool waitingForTraffic_ = false;  // what stops it now is a traffic car
    mutable bool waitingForWalker_ = false;   // what stops it now is a person
    mutable bool creepForWalker_ = false;     // a person ahead in its path: it comes up slowly
    mutable Ref<WalkerSystem> walkers_;       // the scene's walkers, looked up once
    mutable bool walkersLooked_ = false;
    mutable Ref<TrafficSystem> traffic_;  // the scene's traffic, looked up once
    mutable bool trafficLooked_ = false;
    mutable std::vector<Ref<AutoBarrier>> barriers_;  // the scene's barriers, looked up once
    mutable bool barriersLooked_ = false;
    mutable bool waitingForBarrier_ = false;  // what stops it now is a barrier's boom
};

// Registers RouteGraph for scene data.
void registerDriverBotTypes();

}  // namespace bd

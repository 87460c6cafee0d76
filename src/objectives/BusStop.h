#pragma once
// A roadside stop: fills with waiting passengers as the bus comes near, boards them one by one
// when the bus arrives (each pays the fare), and refills some minutes later. The bus arrives
// when it stands in the arrival zone (below 5 km/h, or 3.105 mph): a bus driving through
// opens no doors. The passengers then walk to the bus's front door and board there.
//
// Below itself the stop expects a child "Trigger" (the arrival zone with its ground marker;
// the zone's relay calls OnBusStopEnter when the bus drives in and OnBusStopExit when it
// leaves) and a child "SpawnPoints" whose descendants carry PassengerSpawnPoint components,
// filled in hierarchy order.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/scene/SceneProblem.h"

namespace bd {

class PassengerSpawnPoint;

class BusStop : public Component {
public:
    std::vector<Template> passengerTemplates;  // the figures to choose from
    std::vector<Ref<GameObject>> passengers;   // waiting figures, in creation order
    bool busEntered = false;                   // the bus has arrived at this stop
    bool passengersLoaded = false;             // every passenger has boarded (or there were none)
    int passengerCount = 0;                    // passengers waiting at the stop
    float dist = 0;                            // distance to the bus at the last check, metres
    float nextUpdateTime = 0;                  // game time of the next distance check
    bool initialized = false;                  // passengers made for the current visit
    bool busInZone = false;  // the bus is in the arrival zone and has not yet stood there

    static constexpr float kFillDistance = 150;    // the stop fills when the bus is nearer
    static constexpr float kMarkerDistance = 60;   // the marker shows when the bus is nearer
    static constexpr float kCheckInterval = 0.5f;  // seconds between distance checks
    static constexpr int kLevelOnePassengers = 5;  // a level-1 stop always holds this many
    static constexpr float kWalkSpeed = 1.4f;      // a passenger's pace to the door, m/s
    static constexpr float kQueueSpacing = 0.7f;   // metres between passengers at the door

    void initPassengers();
    void OnBusStopEnter();
    void OnBusStopExit();
    void OnPassengersLoaded();
    Routine loadPassengersRoutine();
    int getPassengerCount() const { return passengerCount; }
    void resetBusStop();

    // The active spawn points below "SpawnPoints", in hierarchy order.
    std::vector<PassengerSpawnPoint*> spawnPoints() const;

    // Checks every stop of a built scene: each needs its "Trigger" and "SpawnPoints" children,
    // passenger templates, and (as any stop of the city may be visited in level 1) at least
    // five spawn points. Faults are added to `problems` with the stop's object path.
    static void checkScene(const World& world, const std::string& file, SceneProblems& problems);

    static void describe(Describe<BusStop>& d);

protected:
    void awake() override;
    void fixedUpdate() override;
    void update() override;

private:
    GameObject* trigger() const;
    void showMarker(bool shown);
    bool busStanding() const;
    void arrive();
    void walkToDoor(float dt);

    float nextBoardingTime_ = -1;  // game time the first waiting passenger boards; -1 none

    bool reportedFewSpawnPoints_ = false;  // the level-1 fault is logged once per stop
};

}  // namespace bd

#pragma once
// One level's layout: the bus's starting place ("SpawnPoint"), the marked parking spot (two
// trigger volumes tagged "ParkingSpot") and the obstacles around it, and the level's parking
// countdown. Everything below the lot belongs to it: hitting one of its objects is a crash,
// unless the object is tagged "NoCrash". The bus that drives the level needs a ParkChecker
// to park and crash here; a bus built without one is given one when the lot starts.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class ParkingLot : public Component {
public:
    float parkingDuration = 120;  // the level's countdown, seconds
    Ref<GameObject> spawnPoint;   // the child "SpawnPoint": where the bus starts

    static void describe(Describe<ParkingLot>& d);

protected:
    void awake() override;
    void start() override;
};

}  // namespace bd

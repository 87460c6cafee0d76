#include "objectives/ParkingLot.h"

#include "platform/core/GameObject.h"

namespace bd {

void ParkingLot::awake() {
    spawnPoint = gameObject().find("SpawnPoint");
}

void ParkingLot::describe(Describe<ParkingLot>& d) {
    d.field("parkingDuration", &ParkingLot::parkingDuration);
}

}  // namespace bd

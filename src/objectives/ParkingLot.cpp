/*
 * Looks up the bus's starting place when the lot awakes, and at its start makes sure that the
 * level's bus carries a ParkChecker, adding one with a warning if it has none.
 */
#include "objectives/ParkingLot.h"

#include "level/GameManager.h"
#include "objectives/ParkChecker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "vehicle/WheelDrive.h"

namespace bd {

void ParkingLot::awake() {
    spawnPoint = gameObject().find("SpawnPoint");
}

void ParkingLot::start() {
    // The level controller creates the lot, then the bus, in its own start-up.
    WheelDrive* bus = GameManager::ins ? GameManager::ins->bus.get() : nullptr;
    // Without a controller or a bus the lot gives up and does not try again later. A bus that
    // already has a checker is left alone, since a second one would handle each crash and parking
    // twice.
    if (!bus || bus->getComponent<ParkChecker>()) return;
    Log::warning(Log::cat("the bus ", bus->gameObject().name,
                          " has no ParkChecker; the parking lot gives it one"));
    bus->gameObject().addComponent<ParkChecker>();
}

void ParkingLot::describe(Describe<ParkingLot>& d) {
    d.field("parkingDuration", &ParkingLot::parkingDuration);
}

}  // namespace bd

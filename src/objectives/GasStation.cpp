/*
 * Turns the bus's stay in the zone into single refuelling requests: the trigger callbacks track
 * its presence, and fixedUpdate() asks once per halt.
 */
#include "objectives/GasStation.h"

#include "level/GameManager.h"
#include "objectives/TriggerRelay.h"
#include "platform/physics/Collider.h"
#include "vehicle/WheelDrive.h"

namespace bd {

void GasStation::onTriggerEnter(Collider& other) {
    if (TriggerRelay::isTagged(other.gameObject(), "Bus")) busInside = true;
}

void GasStation::onTriggerExit(Collider& other) {
    if (!TriggerRelay::isTagged(other.gameObject(), "Bus")) return;
    busInside = false;
    // Cleared here too, because fixedUpdate() returns early once the bus is outside.
    fuelRequested = false;
}

void GasStation::fixedUpdate() {
    if (!busInside) return;
    if (!GameManager::isRunning()) return;
    GameManager* gm = GameManager::ins;
    WheelDrive* bus = gm->bus.get();
    if (!bus) return;
    if (!bus->standing()) {
        fuelRequested = false;  // moving on: the next stop asks again
        return;
    }
    if (fuelRequested) return;
    // Latched so that the following steps of the same halt do not start refuelling again.
    fuelRequested = true;
    gm->OnStartGettingFuel();
}

void GasStation::describe(Describe<GasStation>&) {}

}  // namespace bd

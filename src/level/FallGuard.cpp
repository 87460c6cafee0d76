/*
 * Compares the bus's height with a limit at each fixed step and, once it is lower, moves the bus
 * to the parking lot's spawn point and clears its motion.
 */
#include "level/FallGuard.h"

#include "level/GameManager.h"
#include "objectives/ParkingLot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/WheelDrive.h"

namespace bd {

void FallGuard::fixedUpdate() {
    GameManager* gm = GameManager::ins;
    WheelDrive* bus = gm ? gm->bus.get() : nullptr;
    if (!bus) return;
    GameObject& busObj = bus->gameObject();
    if (!(busObj.position().y < belowHeight)) return;
    GameObject* lot = gm->parkingLot.get();
    ParkingLot* layout = lot ? lot->getComponent<ParkingLot>() : nullptr;
    GameObject* spawn = layout ? layout->spawnPoint.get() : nullptr;
    // With no spawn point to return to, the bus is left alone and tested again at the next step.
    if (!spawn) return;
    Log::info(Log::cat("the bus ", busObj.name, " fell below the world; it starts again at ",
                       spawn->path()));
    busObj.setPositionAndRotation(spawn->position(), spawn->rotation());
    if (auto* rb = busObj.getComponent<Rigidbody>()) {
        // Clears the speed gathered in the fall, which would otherwise carry on from the start
        // place.
        rb->setVelocity(Vec3(0));
        rb->setAngularVelocity(Vec3(0));
    }
}

void FallGuard::describe(Describe<FallGuard>& d) {
    d.field("belowHeight", &FallGuard::belowHeight);
}

}  // namespace bd

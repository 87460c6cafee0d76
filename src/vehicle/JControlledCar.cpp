/*
 * Runs the kit car each physics step: it reports the engine speed to the object tagged "Bus",
 * lowers high gears, then passes steering and throttle to motor().
 */
#include "vehicle/JControlledCar.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace bd {

void JControlledCar::gearDown() {
    // shiftDelay holds the earliest time for the next shift: a drop at 5.0 s blocks further ones
    // until 5.1 s. Gear 0 is the floor.
    if (Time::timeSinceLevelLoad() < shiftDelay || currentGear <= 0) return;
    --currentGear;
    shiftDelay = Time::timeSinceLevelLoad() + 0.1f;
}

void JControlledCar::fixedUpdate() {
    if (GameObject* bus = world().findWithTag("Bus")) bus->sendMessage("setRpm", currentRPM);
    // Brings the car down to gear 1, one gear per allowed shift.
    if (currentGear >= 2) gearDown();
    if (automatic && currentGear == 0) accel = -accel;
    // Coming after the sign flip for gear 0, this makes the brake give -1 in every gear.
    if (brake) accel = -1;
    motor(steer, accel);
}

void JControlledCar::describe(Describe<JControlledCar>& d) {
    d.base<KitCar>()
        .field("automatic", &JControlledCar::automatic)
        .field("shiftDownRPM", &JControlledCar::shiftDownRPM)
        .field("shiftUpRPM", &JControlledCar::shiftUpRPM)
        .field("steer", &JControlledCar::steer)
        .field("accel", &JControlledCar::accel)
        .field("brake", &JControlledCar::brake)
        .op("setSteer", &JControlledCar::setSteer)
        .op("setAccel", &JControlledCar::setAccel)
        .op("setBrake", &JControlledCar::setBrake)
        .op("gearUp", &JControlledCar::gearUp)
        .op("gearDown", &JControlledCar::gearDown)
        .op("setGearForward", &JControlledCar::setGearForward)
        .op("setGearBackward", &JControlledCar::setGearBackward);
}

}  // namespace bd

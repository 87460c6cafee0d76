#pragma once
// A kit car that other objects drive through its setters: steering, acceleration and brake,
// and the gear. Every physics step it tells the bus object its engine revolutions ("setRpm"),
// holds itself in first gear or reverse, turns the acceleration round in reverse when
// `automatic` is on, forces full braking while the brake is set, and runs the kit's motor.
// Because the reverse turn-round is stored back, whoever drives the car sets the acceleration
// again before every physics step.
#include "platform/carkit/KitCar.h"

namespace bd {

class JControlledCar : public KitCar {
public:
    bool automatic = true;  // in reverse, pushing back drives backwards and pushing on brakes
    // The kit's shift points, kept with the car's settings; the car itself holds first gear.
    float shiftDownRPM = 1500;
    float shiftUpRPM = 2700;
    float steer = 0;
    float accel = 0;
    bool brake = false;

    void setSteer(float fsteer) { steer = fsteer; }
    void setAccel(float faccel) { accel = faccel; }
    void setBrake(bool bbrake) { brake = bbrake; }
    void gearUp() { shiftUp(); }
    // One gear down once the shift delay has passed, unless in reverse already.
    void gearDown();
    void setGearForward() { currentGear = 1; }
    void setGearBackward() { currentGear = 0; }

    static void describe(Describe<JControlledCar>& d);

protected:
    void fixedUpdate() override;
};

}  // namespace bd

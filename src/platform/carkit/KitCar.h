#pragma once
// The car kit's car: a small car on ray-cast wheels with an engine and a gearbox. Whoever
// drives it calls `motor` once per physics step with steering (-1 left ... 1 right) and
// acceleration (-1 ... 1): positive acceleration drives in the direction of the current gear,
// negative acceleration brakes. Gear 0 is reverse, gear 1 the first forward gear; a shift is
// refused until the clock (seconds since the scene loaded) has reached `shiftDelay`.
//
// The engine's revolutions follow the driven wheels through the gear ratio; below idle, and
// while the clutch slips at a standing start, the engine holds its idle or launch revolutions.
// Above `maxRPM` the limiter cuts the drive. The front wheels (ahead of the car's origin)
// steer, the rear ones drive, all of them brake.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace bd {

class WheelCollider;

class KitCar : public Component {
public:
    // Engine and gearbox.
    float maxEngineTorque = 160;  // N·m at `peakRPM`
    float peakRPM = 4200;
    float idleRPM = 900;
    float maxRPM = 6500;
    // Index 0 is reverse, then the forward gears from first up.
    std::vector<float> gearRatios{3.3f, 3.4f, 2.1f, 1.5f, 1.15f, 0.92f};
    float finalDrive = 3.6f;
    float shiftTime = 0.3f;             // seconds after a shift before the next one
    float brakeTorque = 1800;           // per wheel at full brake, N·m
    float maxSteerAngle = 32;           // front-wheel angle at full steering, degrees
    std::vector<Template> wheelShapes;  // one visual per wheel, in the order of the wheels

    // Gearbox and engine state.
    int currentGear = 1;
    float shiftDelay = 0;
    float currentRPM = 0;
    std::vector<Ref<WheelCollider>> wheels;  // found below the car when it is created

    // One gear up, unless the last shift is too recent or the top gear is in.
    void shiftUp();
    // Drives the wheels for this physics step.
    void motor(float steering, float acceleration);

    // Engine torque at these revolutions with the throttle fully open.
    float torqueAt(float rpm) const;
    // Speed along the car's own forward axis, m/s (negative when rolling backwards).
    float forwardSpeed() const;
    int gearCount() const { return static_cast<int>(gearRatios.size()); }

    static void describe(Describe<KitCar>& d);

protected:
    void awake() override;
    void start() override;
    void update() override;
};

}  // namespace bd

/*
 * Drives a car through its wheel colliders: steering at the front, engine torque at the rear,
 * brakes on both. start gathers the wheels that motor and update work on, so it has to run before
 * them. motor turns driver input into engine speed, then torque, then wheel settings, while update
 * only makes the visuals follow. Gear 0 is reverse and the higher indices are forward gears.
 */
#include "platform/carkit/KitCar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace bd {

void KitCar::awake() {
    if (gearRatios.size() < 2) {
        Log::warning("kit car \"" + gameObject().path() +
                     "\" needs a reverse and a forward gear; it gets the kit's own");
        gearRatios = {3.3f, 3.4f};
    }
    // Clamped after the fallback above, which may have replaced the gear list.
    currentGear = std::clamp(currentGear, 0, gearCount() - 1);
    currentRPM = idleRPM;
}

void KitCar::start() {
    wheels.clear();
    for (WheelCollider* w : gameObject().getComponentsInChildren<WheelCollider>(true)) {
        wheels.push_back(w);
    }
    if (wheels.empty()) Log::warning("kit car \"" + gameObject().path() + "\" has no wheels");
    // Shapes pair with wheels by index; surplus shapes or wheels are left alone.
    for (std::size_t i = 0; i < wheels.size() && i < wheelShapes.size(); ++i) {
        if (wheels[i] && wheelShapes[i])
            world().instantiate(wheelShapes[i], &wheels[i]->gameObject());
    }
}

void KitCar::shiftUp() {
    if (Time::timeSinceLevelLoad() < shiftDelay) return;
    if (currentGear >= gearCount() - 1) return;
    ++currentGear;
    // shiftDelay holds a moment in level time, not a duration: shifts asked for before it are
    // ignored.
    shiftDelay = Time::timeSinceLevelLoad() + shiftTime;
}

float KitCar::torqueAt(float rpm) const {
    if (rpm > maxRPM) return 0;  // the limiter
    // A broad hump: full torque at the peak, 40 % at standstill and at twice the peak.
    float x = (rpm - peakRPM) / peakRPM;
    // At one and a half times the peak x is 0.5, which leaves 85 % of full torque. The floor at 0
    // stops the parabola from turning into negative torque.
    return maxEngineTorque * std::max(0.0f, 1 - 0.6f * x * x);
}

float KitCar::forwardSpeed() const {
    auto* body = gameObject().getComponent<Rigidbody>();
    if (!body) return 0;
    // Measured along the body's own z axis, so rolling backwards gives a negative speed.
    return body->inverseTransformDirection(body->velocity()).z;
}

void KitCar::motor(float steering, float acceleration) {
    steering = std::clamp(steering, -1.0f, 1.0f);
    acceleration = std::clamp(acceleration, -1.0f, 1.0f);
    currentGear = std::clamp(currentGear, 0, gearCount() - 1);
    const float ratio = gearRatios[currentGear] * finalDrive;
    const float direction = currentGear == 0 ? -1.0f : 1.0f;
    const float throttle = std::max(acceleration, 0.0f);
    // Negative acceleration only brakes; driving backwards takes gear 0 with positive
    // acceleration.
    const float brake = std::max(-acceleration, 0.0f);

    // The engine turns with the driven wheels; at a standing start the clutch slips and the
    // engine runs up with the throttle.
    float wheelRpm = 0;
    int driven = 0;
    for (const auto& ref : wheels) {
        WheelCollider* w = ref.get();
        // A wheel behind the car's origin counts as driven, the same test that splits front from
        // rear below.
        if (!w || gameObject().inverseTransformPoint(w->gameObject().position()).z >= 0) continue;
        wheelRpm += w->rpm();
        ++driven;
    }
    if (driven > 0) wheelRpm /= static_cast<float>(driven);
    const float launchRPM = idleRPM + throttle * (peakRPM - idleRPM) * 0.6f;
    // The largest of the three wins. With idle 1000, peak 4000 and full throttle the launch speed
    // is 2800, which holds until the wheels turn the engine faster. The absolute value keeps
    // engine speed positive in reverse.
    currentRPM = std::max({std::abs(wheelRpm) * ratio, idleRPM, launchRPM});

    const float engineTorque = throttle * torqueAt(currentRPM);
    // The gearing multiplies the torque, and the driven wheels share it equally; with none there
    // is nothing to divide by.
    const float wheelTorque =
        driven > 0 ? engineTorque * ratio * direction / static_cast<float>(driven) : 0;

    for (const auto& ref : wheels) {
        WheelCollider* w = ref.get();
        if (!w) continue;
        bool front = gameObject().inverseTransformPoint(w->gameObject().position()).z >= 0;
        w->steerAngle = front ? steering * maxSteerAngle : 0;
        w->motorTorque = front ? 0 : wheelTorque;
        // Every setting is written on each call, so releasing a control clears its earlier value.
        w->brakeTorque = brake * brakeTorque;
    }
}

void KitCar::update() {
    // The wheel visuals follow their wheels.
    for (const auto& ref : wheels) {
        WheelCollider* w = ref.get();
        if (!w) continue;
        if (GameObject* visual = w->gameObject().child(0)) {
            Vec3 p;
            Quat q;
            w->getWorldPose(p, q);
            visual->setPositionAndRotation(p, q);
        }
    }
}

void KitCar::describe(Describe<KitCar>& d) {
    d.field("maxEngineTorque", &KitCar::maxEngineTorque)
        .field("peakRPM", &KitCar::peakRPM)
        .field("idleRPM", &KitCar::idleRPM)
        .field("maxRPM", &KitCar::maxRPM)
        .field("gearRatios", &KitCar::gearRatios)
        .field("finalDrive", &KitCar::finalDrive)
        .field("shiftTime", &KitCar::shiftTime)
        .field("brakeTorque", &KitCar::brakeTorque)
        .field("maxSteerAngle", &KitCar::maxSteerAngle)
        .field("wheelShapes", &KitCar::wheelShapes)
        .field("currentGear", &KitCar::currentGear)
        .op("shiftUp", &KitCar::shiftUp);
}

}  // namespace bd

// The dashboard's physics-step update: motion sampling, the start-up wait, then the heading,
// speed, trip, engine, fuel, temperature and G-force channels in that order (the engine reads
// the fuel values of the previous step, the temperature this step's engine and fuel).
#include <algorithm>
#include <cmath>

#include "hud/AutomotiveGUI.h"
#include "hud/CircleIndicator.h"
#include "hud/CompassBar.h"
#include "hud/NumberFormat.h"
#include "hud/PointerIndicator.h"
#include "hud/RollDigitIndicator.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace bd {

namespace {

void show(const Ref<Text>& txt, const std::string& value) {
    if (Text* t = txt.get()) t->setText(value);
}

void feed(const Ref<PointerIndicator>& p, float value) {
    if (PointerIndicator* w = p.get()) w->setValue(value);
}

void feed(const Ref<RollDigitIndicator>& r, float value) {
    if (RollDigitIndicator* w = r.get()) w->setValue(value);
}

// Replaces the whole local rotation, so any x or y tilt set on the widget is lost.
void turn(const Ref<RectTransform>& rt, float zDegrees) {
    if (RectTransform* r = rt.get()) r->gameObject().setLocalEulerAngles({0, 0, zDegrees});
}

}  // namespace

void AutomotiveGUI::fixedUpdate() {
    if (!gaugesMayRun()) return;
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    sampleMotion(dt);
    // Sampling comes before this check so that the countdown uses up false jumps: the first sample
    // is measured from the initial zero position, and the next acceleration from that false speed.
    // With waitInit at 6, six steps only sample and the seventh moves the gauges; update() holds
    // back on the same counter.
    if (waitInit >= 1) {
        --waitInit;
        return;
    }
    if (useHeading) updateHeading();
    if (useSpeed) updateSpeed();
    if (useTrip) updateTrip(dt);
    if (useEngine) updateEngine();
    if (useFuel) updateFuel(dt);
    if (useTemperature) updateTemperature(dt);
    if (useCarG) updateCarG();
}

void AutomotiveGUI::sampleMotion(float dt) {
    lastPosition = currentPosition;
    lastSpeed = relativeSpeed;
    lastRotation = currentRotation;
    GameObject* c = car.get();
    if (!c) return;
    currentPosition = c->position();
    absoluteSpeed = (currentPosition - lastPosition) / dt;
    // In the car's own frame z is the signed forward speed, which the speed, trip and G-force
    // channels rely on. Moving 0.2 units forward in a 0.02 s step gives z = 10.
    relativeSpeed = c->inverseTransformDirection(absoluteSpeed);
    relativeAccel = (relativeSpeed - lastSpeed) / dt;
    currentRotation = c->rotation();
    // The inverse stands on the right, so this is the turn in world axes that leads from the last
    // rotation to the current one. That is why the axis still has to be brought into the car's
    // frame below.
    deltaTemp = currentRotation * glm::inverse(lastRotation);

    // Angle-axis split of the step's rotation. q and -q are the same rotation; taking the one
    // with a non-negative w gives the short turn (0..180 degrees), never a near-full circle.
    angleTemp = 0;
    axisTemp = vec3::zero;
    Quat q = glm::normalize(deltaTemp);
    if (q.w < 0) q = -q;
    // Rounding can push w just above 1, where acos would return NaN and spoil every later G-force
    // value.
    const float w = std::min(1.0f, q.w);
    angleTemp = 2.0f * std::acos(w) * kRad2Deg;
    // This is the sine of the half angle. Near zero the axis is undefined, so a fixed one stands
    // in; the angle is then almost zero and the choice hardly matters.
    const float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
    axisTemp = s > 1e-6f ? Vec3(q.x, q.y, q.z) / s : vec3::right;
    angularSpeed = c->inverseTransformDirection(axisTemp * angleTemp) * 0.017453292f / dt;
}

void AutomotiveGUI::updateHeading() {
    const float yaw = eulerAngles(currentRotation).y;
    const float source =
        autoHeading ? headingOffSet + headingAmplitude * yaw : headingTarget + headingOffSet;
    // Wraps the difference to -180..180 so the heading takes the short way across north. From 350
    // to a source of 10, d goes from -340 to 20, and a factor of 0.1 moves the heading to 352.
    float d = source - heading;
    d = d - std::floor(d / 360.0f) * 360.0f;
    d = std::clamp(d, 0.0f, 360.0f);
    if (d > 180) d -= 360;
    heading = std::fmod(heading + d * clamp01(headingFilterFactor), 360.0f);

    turn(carGPS, -heading);
    turn(compassHSI, heading);
    if (CompassBar* bar = compassBar.get()) bar->setValue(heading);
    const float h = heading < 0 ? heading + 360 : heading;
    feed(headingRollDigit, h);
    show(headingTxt, formatNumber(h, "000"));
}

void AutomotiveGUI::updateSpeed() {
    const float source = autoSpeed ? speedAmplitude * relativeSpeed.z : speedTarget;
    // Each step closes a fixed share of the gap: at a factor of 0.25 a jump from 0 to 40 shows 10,
    // then 17.5. The sign survives, and updateGear() uses it to pick reverse.
    speed = lerp(speed, speedOffSet + source, clamp01(speedFilterFactor));
    feed(speedRollDigit, speed);
    feed(speedPointer, speed / maxSpeed);
    show(speedTxt, formatNumber(speed, "0", 5));
}

void AutomotiveGUI::updateTrip(float dt) {
    if (autoTrip) {
        // Uses the unsmoothed speed, so speed times dt is exactly the forward distance of this
        // step and the gauge's lag doesn't enter the trip.
        float x = tripAmplitude * relativeSpeed.z * dt;
        if (!allowReverse) x = std::fabs(x);
        trip += x;
    } else {
        trip = tripTarget;
    }
    feed(tripRollDigit, trip);
    feed(tripPointer, trip);
    show(tripTxt, formatNumber(trip, "0", 5));
}

void AutomotiveGUI::updateEngine() {
    // The target is a fraction of engineAmplitude. With the defaults, standing still gives 0.08
    // (800 revolutions) and a speed of 50 gives 0.58 (5800).
    if (autoRPM) engineTarget = std::fabs(speed / maxSpeed + idleEngine / engineAmplitude);
    if (useFuel && fuelReNormalized < 0.01f) engineTarget = 0;
    const float t = std::min(std::fabs(engineTarget), 1.0f);
    engineTarget = t;
    engine = lerp(engine, engineAmplitude * clamp01(t + engineOffSet), clamp01(engineFilterFactor));
    // Smoothing alone only creeps towards zero. updateFuel() tests for exactly 0, so without this
    // snap a stopped engine would go on burning idle fuel.
    if (engine < 0.01f && t == 0) engine = 0;
    engineReNormalized = clamp01((engine - engineOffSet) / engineAmplitude);
    if (useFuel && fuel == 0) {
        engineTarget = 0;
        engine = 0;
    }
    if (AudioSource* as = EngineAS.get(); as && as->isActiveAndEnabled()) {
        // Play is called only when the source is silent; calling it every step would keep
        // restarting the sound. At half revolutions the default pitch is 0.25 + 0.5 * 1.75 =
        // 1.125.
        if (!as->isPlaying() && engineTarget > 0) as->play();
        if (engineReNormalized > 0.01f) {
            as->pitch = lerp(minPitch, maxPitch, clamp01(engineReNormalized));
        } else {
            as->stop();
            as->pitch = 1;
        }
    }
    feed(engineRollDigit, engine);
    feed(enginePointer, engine / maxRPM);
    show(engineTxt, formatNumber(engine, "##0"));
}

void AutomotiveGUI::updateFuel(float dt) {
    if ((maxfuelFlow == 0 && idlefuelFlow == 0) || engine == 0) {
        fuelFlow = 0;
    } else {
        float rate = maxfuelFlow * engineReNormalized;
        if (rate < idlefuelFlow) rate = idlefuelFlow;
        if (rate > maxfuelFlow) rate = maxfuelFlow;
        // The rate is in tanks per minute: dividing by 0.6 here and by 100 below makes rate * dt /
        // 60. At a rate of 1 a full tank lasts 60 seconds, at 0.25 four minutes.
        fuelFlow = rate * dt / 0.6f;
        fuelTarget -= fuelFlow / 100.0f;
    }
    if (fuelTarget < 0) fuelTarget = 0;
    fuel = std::max(0.0f, lerp(fuel, fuelTarget * fuelAmplitude, clamp01(fuelFilterFactor)));
    // The engine and temperature channels test for exactly 0 to detect an empty tank, which
    // smoothing alone would reach far too late.
    if (fuel < 0.01f && fuelTarget == 0) fuel = 0;
    fuelReNormalized = fuel / fuelAmplitude;
    if (autoFuelLight) {
        // Between the two thresholds (the tank refilled but the shown fuel still low) the
        // lamp keeps its state.
        if (fuel <= criticalFuel && fuelTarget <= criticalFuel / fuelAmplitude) {
            fuelIsOn = true;
        } else if (fuel > criticalFuel) {
            fuelIsOn = false;
        }
    }
    feed(fuelRollDigit, fuel);
    feed(fuelPointer, fuel / maxFuel);
    show(fuelTxt, formatNumber(fuel, "##0"));
    show(fuelFlowTxt, formatNumber(fuelAmplitude * fuelFlow, "##0.0"));
}

void AutomotiveGUI::updateTemperature(float dt) {
    if (autoTemperature) {
        float& T = temperatureTarget;
        // The share of the gap closed in this step, with tempFlow as a rate per minute. The order
        // of the branches matters: an empty tank overrides the revolutions, and critical
        // revolutions override the rest.
        const float k = tempFlow * dt / 60.0f;
        const float e = engineReNormalized;
        const float idle = idleTemperature / temperatureAmplitude;
        const float critical = criticalEngine / engineAmplitude;
        if (useFuel && fuel == 0) {
            T += k * 3 * (0 - T);  // an empty tank: the engine is off and cools down
        } else if (e >= critical) {
            // There is no target to settle at, so heat builds up until the clamp below stops it at
            // 1. At e = 0.9 and the default flow, T rises by 0.0225 a second, from 0.5 to 0.75 in
            // about 11 seconds.
            T += k * 1.5f * e;  // heating fast
        } else if (engineTarget == 0) {
            T += k * 3 * (0 - T);
        } else if (e < idle || e < T) {
            // When e lies between idle and T, this pull ends as soon as T drops to e, and the last
            // branch takes over. With idle 0.35, e 0.5 and T 0.6, the temperature therefore hovers
            // near 0.5.
            T += k * 3 * (idle - T);  // settling at the idle temperature
        } else {
            T += k * (e - T);  // following the revolutions
        }
    }
    temperatureTarget = clamp01(temperatureTarget);
    temperature = lerp(temperature, temperatureAmplitude * temperatureTarget + temperatureOffSet,
                       clamp01(temperatureFilterFactor));
    if (autoTempLight) temperatureIsOn = temperature >= criticalTemp;
    feed(temperatureRollDigit, temperature);
    feed(temperaturePointer, temperature / maxTemperature);
    show(temperatureTxt, formatNumber(temperature, "##0"));
}

void AutomotiveGUI::updateCarG() {
    Vec3 v = relativeSpeed;
    if (glm::length(v) <= 0.00001f) v = vec3::zero;
    const float gravity = glm::length(Physics::gravity());
    Vec3 g{0, 0, 0};
    // The speed is measured in a turning frame, so its change alone misses cornering; the cross
    // product adds it. A steady 10 forward at a yaw of 0.5 rad/s gives 5 sideways, about 0.51 G at
    // a gravity of 9.81. The minus sign turns acceleration into the push felt inside, so speeding
    // up gives a negative z.
    if (gravity > 0) g = -(relativeAccel + glm::cross(angularSpeed, v)) * carGAmplitude / gravity;
    const float f = clamp01(carGFilterFactor);
    carGForce.x = lerp(carGForce.x, g.x, f);
    // The vertical part is dropped, so the total shown below covers only the lateral and
    // longitudinal G.
    carGForce.y = 0;
    carGForce.z = lerp(carGForce.z, g.z, f);
    if (CircleIndicator* circle = carGCircle.get()) {
        circle->setValue({carGForce.x / maxHorizontalG, carGForce.z / maxForwardG});
    }
    show(carGTxt, formatNumber(glm::length(carGForce), "0.0", 3));
    show(horizontalCarGTxt, formatNumber(carGForce.x, "0.0", 3));
    show(forwardCarGTxt, formatNumber(carGForce.z, "0.0", 3));
}

}  // namespace bd

/*
 * Drives the bus once per physics step: a snapshot of the shared input becomes a drive and a brake
 * torque, a chain of rules changes the pair, and the result is written to the wheel colliders. The
 * order of the chain matters, because later rules overwrite what earlier ones set. The brake
 * latch, launch ramp, last committed gear and anti-slip deadline carry over from step to step. The
 * boost and suspension toggles run beside this chain and change state that it or the wheels use.
 * Everything relies on start having collected the body and the wheels.
 */
#include "vehicle/WheelDrive.h"

#include <algorithm>
#include <cmath>

#include "cameras/RotateCamera.h"
#include "hud/AutomotiveGUI.h"
#include "level/GameManager.h"
#include "menus/MenuNavigator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleEffect.h"
#include "platform/store/SaveStore.h"
#include "sound/SoundManager.h"
#include "vehicle/InputManager.h"

namespace bd {

namespace {

// The gas as the record holds it now: what the pedal wrote, or 0 once this step released it.
float sharedGas() {
    return InputManager::ins ? InputManager::ins->gasInputMobile : 0;
}

bool playing(const Ref<AudioSource>& a) {
    return a && a->isPlaying();
}

// The first effect stands for the whole list, since playAll and stopAll switch the entries
// together. An empty list or an unset first entry counts as not playing.
bool firstPlaying(const std::vector<Ref<ParticleEffect>>& effects) {
    return !effects.empty() && effects[0] && effects[0]->isPlaying();
}

void playAll(const std::vector<Ref<ParticleEffect>>& effects) {
    for (const auto& e : effects) {
        if (e) e->play();
    }
}

void stopAll(const std::vector<Ref<ParticleEffect>>& effects) {
    for (const auto& e : effects) {
        if (e) e->stop();
    }
}

}  // namespace

// Null until start has looked the body up, so callers test the result.
Rigidbody* WheelDrive::body() const {
    return body_.get();
}

// Leaves out references that no longer point to a wheel, so the result can be shorter than
// m_Wheels and its indices need not match.
std::vector<WheelCollider*> WheelDrive::getWheels() const {
    std::vector<WheelCollider*> out;
    for (const auto& w : m_Wheels) {
        if (w) out.push_back(w.get());
    }
    return out;
}

void WheelDrive::awake() {
    // The dashboard is optional: without one, readInput takes the fuel as 1 and measureSpeed skips
    // the needle's scale.
    automotiveGUI = gameObject().getComponentInChildren<AutomotiveGUI>(true);
}

void WheelDrive::start() {
    float now = Time::time();
    leftSignal = false;
    rightSignal = false;
    // Has to be saved before maxSpeed is scaled below. Later changes of unit or boost start again
    // from this value, so the factors never pile up: 100 km/h becomes 62.1 mph however often the
    // unit is switched.
    defaultMaxSpeed = maxSpeed;
    nextSuspensionLiftTime = now;
    nextTorqueBoostTime = now;
    nextAntiSlipSound = now;
    antiSlipTime = now;
    canToggleSuspension = true;
    torqueBoost = false;

    speedDisplay = SaveStore::instance().getIntWithin("SpeedDisplay", kmh, kmh, mph);
    if (speedDisplay == mph) maxSpeed = defaultMaxSpeed * 0.621f;

    body_ = gameObject().getComponent<Rigidbody>();
    m_Wheels.clear();
    for (WheelCollider* w : gameObject().getComponentsInChildren<WheelCollider>(true)) {
        m_Wheels.push_back(w);
    }
    // Shapes and wheels are paired by index, and a surplus on either side is ignored. Each shape
    // is created under its wheel's object, where driveWheels moves the first child along with the
    // wheel.
    for (std::size_t i = 0; i < m_Wheels.size() && i < wheelShapes.size(); ++i) {
        if (wheelShapes[i]) world().instantiate(wheelShapes[i], &m_Wheels[i]->gameObject());
    }

    // Taken before any lift, because this is the height the suspension routine brings the wheels
    // back to.
    if (!m_Wheels.empty())
        wheelDefaultTargetPosition = m_Wheels[0]->suspensionSpring.targetPosition;
    // The on-screen steering wheel copies this limit from the game manager at each press.
    if (GameManager::ins) GameManager::ins->maxSteeringAngle = maxAngle;

    previousGear = 1;
    bReverseGear = false;
    // The bus starts latched and is held at low speed until the gas passes 0.9.
    brakesOn = true;

    audioSources.clear();
    for (AudioSource* a : gameObject().getComponents<AudioSource>()) audioSources.push_back(a);
    // The five sounds are told apart only by the order of the audio sources on the bus, so
    // reordering them swaps the sounds. A missing source gives an empty reference, which the users
    // of each sound check for.
    auto source = [this](std::size_t i) {
        return i < audioSources.size() ? audioSources[i] : Ref<AudioSource>();
    };
    engineAudio = source(0);
    suspensionAudio = source(1);
    brakeAudio = source(2);
    wheelAudio = source(3);
    boostAudio = source(4);

    if (GameObject* mirrors = gameObject().find("Body/Mirrors")) mirrors->setActive(false);
    if (brakeMaterial) brakeMaterial->disableEmission();
}

void WheelDrive::fixedUpdate() {
    updateBus();
}

void WheelDrive::updateBus() {
    Rigidbody* rb = body();
    if (!rb) return;
    // The speed first, so the dashboard shows the standing bus's speed through a pause too.
    measureSpeed(*rb);
    // Paused: the world stands still and the bus with it, neither held nor slowed, so it
    // drives on at its speed when the pause ends.
    if (GameManager::ins && GameManager::ins->gameState == GameState::Paused) return;
    readInput();
    wheelFx();
    Torques t = pedalTorques();
    Keyboard keys = readKeyboard();
    float theta = steer(keys.horizontal);
    // The keyboard's drive joins after pedalTorques, so the latch and the launch ramp do not react
    // to it, while the speed limit, the direction change and the stop rule below still apply.
    t.drive += maxTorque * keys.vertical * step_.gear;
    limitSpeed(t);
    changeDirection(t, keys.handBrake);
    holdAndDamp(*rb, t);
    brakeFx(t.brake);
    // Both helpers multiply, so a drive that was cut to 0 stays 0, and with both active at full
    // gas the torque is 3 x 3 = 9 times as large. The maxSpeed that addTorqueBoost sets is first
    // used by limitSpeed in the next step.
    t.drive = addSlipTorque(addTorqueBoost(t.drive));
    driveWheels(theta, t);
    followEngine();
    reverseBeeper();
}

void WheelDrive::readInput() {
    // Vehicle sub-steps, set through wheel 0 for the whole vehicle.
    WheelCollider* wheel0 = m_Wheels.empty() ? nullptr : m_Wheels[0].get();
    if (wheel0) wheel0->configureVehicleSubsteps(criticalSpeed, stepsBelow, stepsAbove);

    InputManager* in = InputManager::ins;
    // One snapshot keeps the whole step on the same values even if the record changes. Without an
    // input manager the bus counts as in forward gear with no gas, brake or steering.
    step_.gas = in ? in->gasInputMobile : 0;
    step_.steering = in ? in->steeringInputMobile : 0;
    step_.gear = in ? in->gear : 1;
    step_.brake = in ? in->brakeInputMobile : 0;
    step_.rpm = wheel0 ? wheel0->rpm() : 0;
    step_.fuel = automotiveGUI ? automotiveGUI->fuelTarget : 1;
    step_.running = GameManager::isRunning();
}

// Clears the snapshot for the rest of this step and the shared record as well, because the boost
// and slip helpers read the record. The gas then stays at 0 in later steps until something writes
// it again.
void WheelDrive::releaseGas() {
    step_.gas = 0;
    if (InputManager::ins) InputManager::ins->gasInputMobile = 0;
}

void WheelDrive::measureSpeed(Rigidbody& rb) {
    // 10 m/s gives 36 km/h or 22.37 mph, before velocitySmoothing. currentSpeed is therefore in
    // the displayed unit, and so is any threshold compared with it.
    float unit = speedDisplay == mph ? 2.237f : 3.6f;
    if (automotiveGUI) automotiveGUI->speedAmplitude = velocitySmoothing * unit;
    currentSpeed = glm::length(rb.velocity()) * unit * velocitySmoothing;
}

WheelDrive::Torques WheelDrive::pedalTorques() {
    float v = currentSpeed;
    bool inMph = speedDisplay == mph;
    Torques t;

    // The brake pedal, and the latch that holds a braked bus until the gas passes 0.9.
    t.brake = brakeTorque * step_.brake;
    // With the brake pressed and the gas at 0.9 or more neither branch applies, and the latch
    // keeps its state.
    if (t.brake > 0 && step_.gas < 0.9f) {
        brakesOn = true;
    } else if (t.brake == 0 && step_.gas > 0.9f) {
        brakesOn = false;
    }

    t.drive = maxTorque * step_.gas * step_.gear;

    // Low-speed hold: a latched bus creeps no faster than L.
    float L = inMph ? 3.105f : 5.0f;
    // The latch was updated just above, so gas over 0.9 with the brake pedal up escapes the hold
    // within the same step. A bus at exactly 0 is not caught here and keeps the drive its gas
    // asked for.
    if (brakesOn && v > 0 && v < L) {
        antiSlipTime = 0;
        t.brake = brakeTorque;
        releaseGas();
        t.drive = 0;
    }

    // Launch ramp while the gas is held at full.
    float R = inMph ? 21.735f : 35.0f;
    float dt = Time::deltaTime();
    if (v < R && step_.gear == 1 && step_.gas == 1 && !brakesOn) {
        // The extra torque grows by 100 per second: with steps of 0.02 s the first adds 2, the
        // second 4. Torque starts afresh each step, so only the factor accumulates, and missing
        // one condition sets it back to 0. Reverse ramps up to half the speed and subtracts, as
        // its drive is negative.
        boostTorqueFactor += dt * 100;
        t.drive += boostTorqueFactor;
    } else if (v < R / 2 && step_.gear == -1 && step_.gas == 1 && !brakesOn) {
        boostTorqueFactor += dt * 100;
        t.drive -= boostTorqueFactor;
    } else {
        boostTorqueFactor = 0;
    }
    return t;
}

WheelDrive::Keyboard WheelDrive::readKeyboard() const {
    Keyboard k;
    if (!MenuNavigator::holdsKeys()) {  // the arrows move a window's focus while it is open
        k.horizontal = Input::getAxis("Horizontal");
        k.vertical = Input::getAxis("Vertical");
    }
    // Read outside the window check, so X brakes even while a window holds the other keys. The
    // value is already a torque, ready to be added to the brake.
    k.handBrake = Input::getKey("X") ? brakeTorque : 0;
    return k;
}

float WheelDrive::steer(float horizontal) {
    float theta = maxAngle * step_.steering + maxAngle * horizontal;
    turnDriverHead(theta);
    if (steeringWheel) {
        Vec3 e = steeringWheel->localEulerAngles();
        // The model wheel turns six times as far as the road wheels: 30 degrees of steering shows
        // as 180. The other two angles are kept as they were.
        float turn = 6 * theta;
        if (steeringAxis == SteeringAxis::X) e.x = turn;
        if (steeringAxis == SteeringAxis::Y) e.y = turn;
        if (steeringAxis == SteeringAxis::Z) e.z = turn;
        steeringWheel->setLocalEulerAngles(e);
    }
    return theta;
}

// With a maxSpeed of 100 the drive is cut from 101 in forward gear and from 35 in reverse. No
// brake is applied here, but a drive of 0 makes holdAndDamp slow the bus gently.
void WheelDrive::limitSpeed(Torques& t) const {
    if (step_.gear == 1 && currentSpeed >= maxSpeed * 1.01f) t.drive = 0;
    if (step_.gear == -1 && currentSpeed >= maxSpeed * 0.35f) t.drive = 0;
}

void WheelDrive::changeDirection(Torques& t, float handBrake) {
    // Braked to a stop unless the player holds full gas; the new direction is committed once
    // the bus rolls with the gas nearly full.
    int G = step_.gear;
    // Switching to reverse at 30 with half gas brakes and clears the gas in every step until the
    // speed is down to 0.1. Until the new gear is committed, gas below 1 brakes the bus again as
    // soon as it rolls faster than that.
    if (currentSpeed > 0.1f && G != previousGear && step_.gas < 1 && step_.running) {
        t.brake = brakeTorque;
        boostTorqueFactor = 0;
        brakesOn = true;
        antiSlipTime = 0;
        releaseGas();
        t.drive = 0;
    } else {
        // The hand brake adds to the pedal's torque; in the branch above the brake is already at
        // its full value.
        t.brake += handBrake;
        if (currentSpeed > 1 && G != previousGear && step_.gas > 0.98f && step_.running)
            previousGear = G;
    }
}

// Comes after the other braking rules so that a level that is not running overrides them all: full
// brake, no drive and the latch set.
void WheelDrive::holdAndDamp(Rigidbody& rb, Torques& t) {
    bool damp = false;
    if (!step_.running) {
        t.brake = brakeTorque;
        brakesOn = true;
        boostTorqueFactor = 0;
        releaseGas();
        t.drive = 0;
        damp = true;
    } else {
        // Coasting is damped like braking, so a bus without drive does not roll on freely.
        damp = t.brake > 0 || t.drive == 0;
    }
    if (damp) {
        // Half a percent is lost per step; at 50 steps a second about 78 percent of the speed is
        // left after one second, on top of what the wheel brakes take.
        rb.setVelocity(rb.velocity() * 0.995f);
        antiSlipTime = 0;
    }
}

void WheelDrive::driveWheels(float theta, const Torques& t) {
    for (const auto& ref : m_Wheels) {
        WheelCollider* w = ref.get();
        if (!w) continue;
        // The wheel's place in the bus's own space decides its role, so the order of the wheels
        // does not matter. Front wheels steer and rear wheels brake; a wheel at exactly 0 does
        // neither and takes its drive with the front ones.
        float along = gameObject().inverseTransformPoint(w->gameObject().position()).z;
        bool front = along > 0;
        bool rear = along < 0;
        if (front) w->steerAngle = theta;
        if (rear) w->brakeTorque = t.brake;
        // Front-wheel drive leaves out the rear wheels and rear-wheel drive the others; with
        // another drive type both lines apply and every wheel gets the full torque.
        if (rear && driveType != DriveType::FrontWheelDrive) w->motorTorque = t.drive;
        if (!rear && driveType != DriveType::RearWheelDrive) w->motorTorque = t.drive;
        if (GameObject* visual = w->gameObject().child(0)) {
            Vec3 p;
            Quat q;
            // The collider itself does not show suspension travel or spin, so its simulated pose
            // is copied to the visible wheel.
            w->getWorldPose(p, q);
            visual->setPositionAndRotation(p, q);
        }
    }
}

void WheelDrive::followEngine() {
    if (!engineAudio) return;
    // 40 revolutions give a pitch of 1.2, and from 80 upwards it stays at 1.4; negative
    // revolutions in reverse stay at 1. Each step of 0.02 s closes a fifth of the gap, and the
    // clamp keeps a long step from overshooting.
    float target = std::clamp(1 + step_.rpm * 0.005f, 1.0f, 1.4f);
    float dt = Time::deltaTime();
    engineAudio->pitch += (target - engineAudio->pitch) * std::clamp(dt * 10, 0.0f, 1.0f);
}

void WheelDrive::reverseBeeper() {
    if (step_.gear == 1) {
        bReverseGear = false;
    } else if (step_.gear == -1 && step_.fuel > 0 && !bReverseGear) {
        startRoutine(reverseGearSound());
        bReverseGear = true;
    }
}

float WheelDrive::addTorqueBoost(float torque) {
    float f = speedDisplay == mph ? 0.621f : 1;
    float g = sharedGas();
    if (!torqueBoost) {
        // Written again every step, so switching the boost off restores the normal limit without
        // further work.
        maxSpeed = defaultMaxSpeed * f;
        if (firstPlaying(boostParticles)) {
            stopAll(boostParticles);
            if (boostAudio) boostAudio->stop();
        }
        return torque;
    }
    maxSpeed = defaultMaxSpeed * 1.5f * f;
    bool wasPlaying = firstPlaying(boostParticles);
    // Extra torque comes only while the first effect was already playing: the step that starts the
    // effects still drives normally, and from the next one full gas triples the torque.
    if (wasPlaying) torque *= 1 + 2 * g;
    if (!wasPlaying && g > 0.9f) {
        playAll(boostParticles);
        if (boostAudio) boostAudio->play();
    } else if (wasPlaying && g < 0.9f) {
        stopAll(boostParticles);
        if (boostAudio) boostAudio->stop();
    }
    return torque;
}

float WheelDrive::addSlipTorque(float torque) {
    Rigidbody* rb = body();
    // Speed along the bus's own forward axis in metres per second, negative when rolling
    // backwards, unlike currentSpeed, which has no sign.
    float u = rb ? rb->inverseTransformDirection(rb->velocity()).z : 0;
    int G = InputManager::ins ? InputManager::ins->gear : 1;
    float g = sharedGas();
    float now = Time::time();
    // Rolling against the chosen gear, as when slipping back on a hill, opens a window of two
    // seconds that is renewed while the slip lasts.
    if ((u > 0.5f && G == -1) || (u < -0.5f && G == 1)) antiSlipTime = now + 2;
    // The window closes early once the bus moves properly in its gear, and the next line closes it
    // when the brakes are latched or the gas is below full. A deadline of 0 means closed.
    if ((u > 1.5f && G == 1) || (u < -1.5f && G == -1)) antiSlipTime = 0;
    if (brakesOn || g < 1) antiSlipTime = 0;
    if (now < antiSlipTime) {
        torque *= 1 + 2 * g;
        // The torque help goes on through the whole window, but its sound plays at most once in
        // three seconds.
        if (nextAntiSlipSound < now && g > 0.9f) {
            SoundManager::play(&SoundManager::antiSlipSound);
            nextAntiSlipSound = now + 3;
        }
    }
    return torque;
}

// Receives the step's final brake torque, not just the hand brake, so the lamps also light when
// the bus brakes by itself for a gear change or a stopped level.
void WheelDrive::brakeFx(float handBrake) {
    // Once the level blinks the lights of a wrecked or stopped bus, they are the blink's:
    // switching them every step here would hide it.
    bool blinking = GameManager::ins && GameManager::ins->brakeLightAnimationStarted;
    if (handBrake > 0) {
        // The speed test keeps a standing bus from squealing while its brakes hold it.
        if (brakeAudio && !brakeAudio->isPlaying() && currentSpeed > 1) brakeAudio->play();
        if (brakeMaterial && !blinking) brakeMaterial->enableEmission();
    } else if (brakeMaterial && !blinking) {
        brakeMaterial->disableEmission();
    }
}

void WheelDrive::wheelFx() {
    float v = currentSpeed;
    bool dust = firstPlaying(wheelParticles);
    if (v >= 20 && !dust) playAll(wheelParticles);
    if (v < 20 && dust) stopAll(wheelParticles);
    // The play and stop tests leave exactly 10 untouched, and the check on the sound keeps it from
    // being restarted every step.
    if (v > 10 && wheelAudio && !wheelAudio->isPlaying()) wheelAudio->play();
    if (v < 10 && playing(wheelAudio)) wheelAudio->stop();
}

void WheelDrive::turnDriverHead(float wheelAngle) {
    if (!GameManager::ins || GameManager::ins->activeCamIndex != 2) return;
    // The camera is looked up on first need and then kept; a failed search is repeated in the next
    // step that has camera 2 active.
    if (!driverHead_) {
        GameObject* point = gameObject().find("CamRig/CamDriverPosition");
        driverHead_ = point ? point->getComponent<RotateCamera>() : nullptr;
    }
    if (driverHead_) driverHead_->rotateDriverCameraOnTurn(wheelAngle);
}

// A signal opens past half of the steering limit at more than 5: with a maxAngle of 40, a left
// turn below -20 lights it and returning to -10 or more puts it out three seconds later. The
// opposite signal is closed first so that both are not lit by steering.
void WheelDrive::signalFx(float wheelAngle) {
    float busSpeed = 0;
    if (GameManager::ins && GameManager::ins->bus) busSpeed = GameManager::ins->bus->currentSpeed;
    if (wheelAngle < maxAngle * -0.5f && !leftSignal && busSpeed > 5) {
        closeRightSignal();
        openLeftSignal();
        leftSignal = true;
    } else if (wheelAngle >= -10 && leftSignal) {
        // The delayed call names its method by a string, so renaming closeLeftSignal means
        // changing this text and the entry in describe too.
        invoke("closeLeftSignal", 3);
        leftSignal = false;
    }
    if (wheelAngle > maxAngle * 0.5f && !rightSignal && busSpeed > 5) {
        closeLeftSignal();
        openRightSignal();
        rightSignal = true;
    } else if (wheelAngle <= 10 && rightSignal) {
        invoke("closeRightSignal", 3);
        rightSignal = false;
    }
}

void WheelDrive::openLeftSignal() {
    if (auto* gui = gameObject().getComponentInChildren<AutomotiveGUI>(true)) gui->openLeftSignal();
}

void WheelDrive::openRightSignal() {
    if (auto* gui = gameObject().getComponentInChildren<AutomotiveGUI>(true))
        gui->openRightSignal();
}

void WheelDrive::closeLeftSignal() {
    if (auto* gui = gameObject().getComponentInChildren<AutomotiveGUI>(true))
        gui->closeLeftSignal();
}

void WheelDrive::closeRightSignal() {
    if (auto* gui = gameObject().getComponentInChildren<AutomotiveGUI>(true))
        gui->closeRightSignal();
}

Routine WheelDrive::reverseGearSound() {
    // The gear is checked before each beep, so after leaving reverse no new beep starts and the
    // routine ends within 1.2 seconds.
    while (InputManager::ins && InputManager::ins->gear == -1) {
        SoundManager::play(&SoundManager::reverseGearSound);
        co_await seconds(1.2);
    }
}

void WheelDrive::toggleTorqueBoost() {
    float now = Time::time();
    // Presses within 0.3 seconds of the last accepted one are ignored, so one press reported twice
    // does not switch the boost on and off again.
    if (nextTorqueBoostTime > now) return;
    nextTorqueBoostTime = now + 0.3f;
    torqueBoost = !torqueBoost;
    SoundManager::play(&SoundManager::torqueBoostSound);
    if (GameManager::ins) {
        GameManager::ins->toggleTorqueBoostLight(torqueBoost);
        GameManager::ins->showFeedbackMessage(torqueBoost ? "Torque Boost ON" : "Torque Boost OFF",
                                              5);
    }
}

void WheelDrive::toggleSuspensionLift() {
    if (!canToggleSuspension) return;
    // Flipped before the routine starts, because the routine reads it to choose its direction.
    // Further toggles are ignored until the routine sets canToggleSuspension again at its end.
    suspensionLiftActive = !suspensionLiftActive;
    startRoutine(SuspensionLiftEnumerator());
    SoundManager::play(&SoundManager::suspensionLiftSound);
    if (GameManager::ins) {
        GameManager::ins->showFeedbackMessage(
            suspensionLiftActive ? "Suspension Lift ON" : "Suspension Lift OFF", 5);
    }
}

// Moves the spring targets in small steps and lets wheel 0 decide when to stop. With a step of
// 0.02, going from 0.5 down to 0.1 takes 20 moves of 0.15 seconds each, about three seconds.
Routine WheelDrive::SuspensionLiftEnumerator() {
    canToggleSuspension = false;
    auto target0 = [this] {
        return !m_Wheels.empty() && m_Wheels[0] ? m_Wheels[0]->suspensionSpring.targetPosition : 0;
    };
    auto moveAll = [this](float delta) {
        for (const auto& w : m_Wheels) {
            if (w) w->suspensionSpring.targetPosition += delta;
        }
    };
    auto setAll = [this](float value) {
        for (const auto& w : m_Wheels) {
            if (w) w->suspensionSpring.targetPosition = value;
        }
    };
    float step = Time::fixedDeltaTime();
    if (suspensionLiftActive) {
        // Without wheels target0 stays at 0, so the test for an empty list is what keeps the loop
        // from running for ever.
        while (!m_Wheels.empty() && target0() > wheelMaxTargetPosition + 0.01f) {
            moveAll(-step);
            co_await seconds(0.15);
        }
        // The loop stops near the goal, not on it; this puts every wheel on the exact value and
        // evens out differences between them.
        setAll(wheelMaxTargetPosition);
    } else {
        while (!m_Wheels.empty() && target0() < wheelDefaultTargetPosition + 0.01f) {
            moveAll(step);
            co_await seconds(0.15);
        }
        setAll(wheelDefaultTargetPosition);
    }
    if (SoundManager::ins)
        SoundManager::ins->playSound(SoundManager::ins->suspensionLiftCompletedSound);
    if (GameManager::ins) GameManager::ins->toggleSuspensionLiftLight(suspensionLiftActive);
    canToggleSuspension = true;
}

// An open door is simply a door object switched off, and closeDoors switches the same objects back
// on.
void WheelDrive::openDoors() {
    for (const auto& d : doors) {
        if (d) d->setActive(false);
    }
}

void WheelDrive::closeDoors() {
    for (const auto& d : doors) {
        if (d) d->setActive(true);
    }
}

void WheelDrive::OnSpeedDisplayChanged(int display) {
    speedDisplay = display;
    // Scaled from the saved default, so switching units repeatedly does not shrink the limit. If
    // the boost is on, addTorqueBoost puts its higher limit back in the next physics step.
    maxSpeed = display == mph ? defaultMaxSpeed * 0.621f : defaultMaxSpeed;
}

void WheelDrive::activateCarPanel() {
    if (carPanel) carPanel->setActive(true);
}

// Values that start works out itself, such as defaultMaxSpeed and the audio outputs, are not
// listed, since it would overwrite them. maxSpeed is given in km/h, whatever unit is displayed.
void WheelDrive::describe(Describe<WheelDrive>& d) {
    d.field("carPanel", &WheelDrive::carPanel)
        .field("maxAngle", &WheelDrive::maxAngle)
        .field("maxSpeed", &WheelDrive::maxSpeed)
        .field("maxTorque", &WheelDrive::maxTorque)
        .field("brakeTorque", &WheelDrive::brakeTorque)
        .field("wheelShapes", &WheelDrive::wheelShapes)
        .field("brakeMaterial", &WheelDrive::brakeMaterial)
        .field("steeringWheel", &WheelDrive::steeringWheel)
        .field("doors", &WheelDrive::doors)
        .field("criticalSpeed", &WheelDrive::criticalSpeed)
        .field("stepsBelow", &WheelDrive::stepsBelow)
        .field("stepsAbove", &WheelDrive::stepsAbove)
        .field("driveType", &WheelDrive::driveType)
        .field("speedDisplay", &WheelDrive::speedDisplay)
        .field("GPS", &WheelDrive::GPS)
        .field("wheelParticles", &WheelDrive::wheelParticles)
        .field("boostParticles", &WheelDrive::boostParticles)
        .field("steeringAxis", &WheelDrive::steeringAxis)
        .field("velocitySmoothing", &WheelDrive::velocitySmoothing)
        .field("wheelMaxTargetPosition", &WheelDrive::wheelMaxTargetPosition)
        .op("toggleTorqueBoost", &WheelDrive::toggleTorqueBoost)
        .op("toggleSuspensionLift", &WheelDrive::toggleSuspensionLift)
        .op("openDoors", &WheelDrive::openDoors)
        .op("closeDoors", &WheelDrive::closeDoors)
        .op("OnSpeedDisplayChanged", &WheelDrive::OnSpeedDisplayChanged)
        .op("activateCarPanel", &WheelDrive::activateCarPanel)
        .op("signalFx", &WheelDrive::signalFx)
        .op("openLeftSignal", &WheelDrive::openLeftSignal)
        .op("openRightSignal", &WheelDrive::openRightSignal)
        .op("closeLeftSignal", &WheelDrive::closeLeftSignal)
        .op("closeRightSignal", &WheelDrive::closeRightSignal);
}

}  // namespace bd

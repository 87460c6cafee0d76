#pragma once
// The bus. Once per physics step it turns the shared driver input (gas, steering, brake,
// gear) into drive torque, brake torque and front-wheel steer angle for its wheel colliders,
// and runs the bus's own effects around that: brake lights, wheel dust and boost exhaust,
// engine, brake, wheel and boost sounds, the cab steering wheel, the driver's head turn in
// the driver view, the reverse beeper, the doors and the turn signals. It also owns the two
// driving aids the player switches from buttons: torque boost and suspension lift.
//
// Speeds are in the unit the player chose (`speedDisplay`: 1 km/h, 2 mph) and include the
// `velocitySmoothing` factor: displayed speed = m/s x 3.6 (or x 2.237) x 1.5 by default.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"

namespace bd {

class AudioSource;
class ParticleEffect;
class Rigidbody;
class WheelCollider;
class AutomotiveGUI;
class RotateCamera;

// Which wheels receive motor torque.
enum class DriveType { RearWheelDrive = 0, FrontWheelDrive = 1, AllWheelDrive = 2 };
// The local axis about which the cab's steering-wheel model turns.
enum class SteeringAxis { X = 0, Y = 1, Z = 2 };

class WheelDrive : public Component {
public:
    // Settings of the bus template.
    Ref<GameObject> carPanel;           // dashboard panel, shown by activateCarPanel
    float maxAngle = 45;                // front-wheel steer angle at full steering input, degrees
    float maxSpeed = 90;                // forward speed limit, display unit; rewritten at run time
    float maxTorque = 450;              // motor torque at full gas
    float brakeTorque = 50000;          // brake torque at full brake
    std::vector<Template> wheelShapes;  // one visual per wheel, in the order of the wheels
    std::shared_ptr<Material> brakeMaterial;  // brake-light material; its emission is switched
    Ref<GameObject> steeringWheel;            // steering-wheel model in the cab, optional
    std::vector<Ref<GameObject>> doors;       // closed-door models, hidden while doors are open
    float criticalSpeed = 10;                 // vehicle sub-step speed threshold
    int stepsBelow = 5;                       // sub-steps below criticalSpeed
    int stepsAbove = 1;                       // sub-steps above criticalSpeed
    DriveType driveType = DriveType::RearWheelDrive;
    Ref<AutomotiveGUI> automotiveGUI;                 // the bus's own dashboard, found when created
    int speedDisplay = 1;                             // unit of currentSpeed: kmh or mph
    Ref<GameObject> GPS;                              // not used by the bus itself
    std::vector<Ref<ParticleEffect>> wheelParticles;  // dust played at speed
    std::vector<Ref<ParticleEffect>> boostParticles;  // exhaust of the torque boost
    SteeringAxis steeringAxis = SteeringAxis::Y;

    // Run-time state.
    std::vector<Ref<WheelCollider>> m_Wheels;  // wheel 0 serves for sub-steps, rpm, suspension
    int previousGear = 1;                      // the direction the bus is committed to
    std::vector<Ref<AudioSource>> audioSources;
    Ref<AudioSource> engineAudio;
    Ref<AudioSource> suspensionAudio;
    Ref<AudioSource> brakeAudio;
    Ref<AudioSource> wheelAudio;
    Ref<AudioSource> boostAudio;
    float currentSpeed = 0;     // speed magnitude in the display unit, never negative
    bool bReverseGear = false;  // the reverse beeper runs for this reverse engagement
    bool brakesOn = true;       // brake latch: holds the bus until the gas is pushed past 0.9
    int kmh = 1;
    int mph = 2;
    float velocitySmoothing = 1.5f;  // factor on the physical speed before display and limits
    float boostTorqueFactor = 0;     // launch-ramp torque, grows while launching
    float defaultMaxSpeed = 90;      // the template's maxSpeed in km/h: base of every limit
    bool suspensionLiftActive = false;
    float nextSuspensionLiftTime = 0;
    float wheelDefaultTargetPosition = 0.5f;  // normal ride position of the suspension
    float wheelMaxTargetPosition = 0.19f;     // suspension target position while lifted
    bool canToggleSuspension = true;          // false while the suspension moves
    bool torqueBoost = false;
    float nextTorqueBoostTime = 0;  // earliest time of the next torque-boost toggle
    bool leftSignal = false;
    bool rightSignal = false;
    float antiSlipTime = 0;  // anti-slip help is active while the clock is before this
    float nextAntiSlipSound = 0;

    // The whole per-physics-step update; run by the component itself.
    void updateBus();

    float getSpeed() const { return currentSpeed; }
    // The bus stands: below 5 km/h, or 3.105 mph, on the display. Stops and gas stations take
    // it as arrived.
    bool standing() const { return currentSpeed < (speedDisplay == mph ? 3.105f : 5.0f); }
    float getMaxAngle() const { return maxAngle; }
    std::vector<WheelCollider*> getWheels() const;
    bool isSuspensionLiftActive() const { return suspensionLiftActive; }

    void toggleTorqueBoost();
    void toggleSuspensionLift();
    void openDoors();
    void closeDoors();
    void OnSpeedDisplayChanged(int display);
    void activateCarPanel();

    void signalFx(float wheelAngle);
    void openLeftSignal();
    void openRightSignal();
    void closeLeftSignal();
    void closeRightSignal();

    // Steps of updateBus that others call too.
    void turnDriverHead(float wheelAngle);
    void brakeFx(float handBrake);
    void wheelFx();
    float addTorqueBoost(float torque);
    float addSlipTorque(float torque);

    Routine reverseGearSound();
    Routine SuspensionLiftEnumerator();

    static void describe(Describe<WheelDrive>& d);

protected:
    void awake() override;
    void start() override;
    void fixedUpdate() override;

private:
    // What one physics step works from: the shared input read once at its start (the gas
    // falls to 0 where the step releases it), wheel 0's revolutions, the fuel and the state.
    struct StepInput {
        float gas = 0;
        float steering = 0;
        int gear = 1;
        float brake = 0;
        float rpm = 0;
        float fuel = 1;
        bool running = false;
    };
    // The torques one step builds for the wheels.
    struct Torques {
        float drive = 0;
        float brake = 0;
    };
    // The desktop keys: steering and drive axes, and the hand brake's torque.
    struct Keyboard {
        float horizontal = 0;
        float vertical = 0;
        float handBrake = 0;
    };

    Rigidbody* body() const;
    // The steps of updateBus, in their order.
    void readInput();
    void measureSpeed(Rigidbody& rb);
    Torques pedalTorques();
    Keyboard readKeyboard() const;
    float steer(float horizontal);
    void limitSpeed(Torques& t) const;
    void changeDirection(Torques& t, float handBrake);
    void holdAndDamp(Rigidbody& rb, Torques& t);
    void driveWheels(float theta, const Torques& t);
    void followEngine();
    void reverseBeeper();
    // Lets go of the gas for this step and in the shared record (the pedal sets it again
    // next frame).
    void releaseGas();

    Ref<Rigidbody> body_;
    Ref<RotateCamera> driverHead_;  // on "CamRig/CamDriverPosition"
    StepInput step_;
};

}  // namespace bd

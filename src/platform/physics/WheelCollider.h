#pragma once
// A ray-cast wheel on a child object of a vehicle's body. The object's position is the top of
// the suspension travel; the wheel hangs below it along the object's down axis, at most
// `suspensionDistance` further, and touches the ground with its `radius`.
//
// Each physics step the wheel casts one ray, then the body's wheels are integrated together
// in sub-steps (the body's vehicle sub-step setting): the spring and damper push the body up
// along the suspension; motor torque, brake torque and spin damping turn the wheel; the
// tyre's slip against the ground (slip ratio forward, slip angle sideways, through the slip
// curves) gives the forces that drive, brake and steer the body. Near standstill a braked or
// unpowered wheel grips like static friction, so a parked vehicle neither creeps nor jitters.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/physics/JointSpring.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/physics/WheelHit.h"

namespace bd {

class PhysicsWorld;
class Rigidbody;
class VehicleSolver;

class WheelCollider : public Component {
public:
    Vec3 center{0, 0, 0};  // offset of the suspension top in the object's frame
    float radius = 0.5f;
    float mass = 20;                 // kg, sets the wheel's spin inertia
    float wheelDampingRate = 0.25f;  // N·m per rad/s of spin
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction{0.4f, 1, 0.8f, 0.5f, 1};
    WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};
    float motorTorque = 0;  // N·m, positive drives forward
    float brakeTorque = 0;  // N·m, never negative
    float steerAngle = 0;   // degrees about the object's up axis, positive to the right

    ~WheelCollider() override;

    // Spin in revolutions per minute, positive rolling forward.
    float rpm() const;
    bool isGrounded() const { return grounded_; }
    bool getGroundHit(WheelHit& hit) const;
    // The pose of the visual wheel: centre on the suspension, steered and spun.
    void getWorldPose(Vec3& position, Quat& rotation) const;
    // Compression of the suspension, 0 fully extended ... suspensionDistance.
    float compression() const { return compression_; }
    // The body's weight this wheel carries at rest, kg.
    float sprungMass() const { return sprungMass_; }
    Rigidbody* attachedRigidbody() const;

    // Sets the sub-step setting of the whole vehicle (every wheel of this wheel's body): below
    // `speedThreshold` (m/s) the wheels are integrated `stepsBelow` times per physics step,
    // above it `stepsAbove` times.
    void configureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove);
    // How many times this wheel has been integrated.
    std::uint64_t updateCount() const { return updates_; }

    static void describe(Describe<WheelCollider>& d);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    friend class VehicleSolver;

    PhysicsWorld* physics_ = nullptr;
    Rigidbody* body_ = nullptr;  // set by the physics world while attached
    float spin_ = 0;             // rad/s
    float spinAngle_ = 0;        // radians, for the visual wheel
    float compression_ = 0;
    float sprungMass_ = 0;
    bool grounded_ = false;
    WheelHit hit_;
    std::uint64_t updates_ = 0;
};

}  // namespace bd

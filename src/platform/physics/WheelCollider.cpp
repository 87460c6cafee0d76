/*
 * Ties a wheel component to the physics world and exposes its simulated state. Enabling registers
 * the wheel; disabling or destroying takes it out again. The readers report spin, contact and pose
 * from fields that are only read here, while the sub-step setting is written to the vehicle's
 * body, so the wheels of one body share it.
 */
#include "platform/physics/WheelCollider.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace bd {

WheelCollider::~WheelCollider() {
    // Covers a wheel destroyed while still registered; a null physics_ means there is nothing to
    // undo.
    if (physics_) physics_->removeWheel(*this);
}

void WheelCollider::onEnable() {
    world().service<PhysicsWorld>().addWheel(*this);
}

void WheelCollider::onDisable() {
    if (physics_) physics_->removeWheel(*this);
}

float WheelCollider::rpm() const {
    // One turn per second is 2π rad/s and gives 60.
    return spin_ * 60.0f / (2 * kPi);
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    // In the air `hit` is left as the caller had it, so check the result first.
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    // body_ is read only after the sync; it can still be null.
    if (physics_) physics_->sync();
    return body_;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    const GameObject& obj = gameObject();
    Quat r = obj.rotation();
    // With 0.3 of travel and 0.1 of compression the wheel hangs 0.2 below the top.
    float hang = std::max(suspensionDistance, 0.0f) - compression_;
    position = obj.transformPoint(center) + r * Vec3(0, -hang, 0);
    float steer = std::isfinite(steerAngle) ? steerAngle : 0.0f;
    // The rightmost turn applies first: spin about the axle, then steering, then the object's
    // rotation. Swapping spin and steering would leave the axle unsteered.
    rotation = r * angleAxis(steer, vec3::up) * angleAxis(spinAngle_ * kRad2Deg, vec3::right);
}

void WheelCollider::configureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove) {
    Rigidbody* rb = attachedRigidbody();
    // An unattached wheel falls back to a body found among its parents.
    if (!rb) rb = gameObject().getComponentInParent<Rigidbody>();
    if (!rb) {
        Log::warning(Log::cat("wheel collider on \"", gameObject().path(),
                              "\": sub-steps set without a rigid body above it"));
        return;
    }
    if (stepsBelow < 1 || stepsAbove < 1 || !std::isfinite(speedThreshold)) {
        Log::warning(Log::cat("vehicle sub-steps ", speedThreshold, "/", stepsBelow, "/",
                              stepsAbove, " on \"", gameObject().path(),
                              "\": at least one step is used"));
    }
    // Bad values are warned about but still applied in corrected form: 0 steps become 1, a NaN
    // threshold becomes 0.
    rb->vehicleSpeedThreshold = std::isfinite(speedThreshold) ? speedThreshold : 0.0f;
    rb->vehicleStepsBelow = std::max(stepsBelow, 1);
    rb->vehicleStepsAbove = std::max(stepsAbove, 1);
}

void WheelCollider::describe(Describe<WheelCollider>& d) {
    d.field("center", &WheelCollider::center)
        .field("radius", &WheelCollider::radius)
        .field("mass", &WheelCollider::mass)
        .field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("suspensionSpring", &WheelCollider::suspensionSpring)
        .field("forwardFriction", &WheelCollider::forwardFriction)
        .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .field("motorTorque", &WheelCollider::motorTorque)
        .field("brakeTorque", &WheelCollider::brakeTorque)
        .field("steerAngle", &WheelCollider::steerAngle);
}

}  // namespace bd

/*
 * Gives game code a handle on one Bullet body, reached through physics_ and proxy_. Most calls
 * that need the body go through bodyOf(), which lets the physics world build a pending body first,
 * so even a const getter can trigger that work. When there is still no body, velocities come from
 * the pending fields and the pose from the object, while forces and torques are dropped. Setters
 * for mass, gravity, centre of mass and sleeping store their field first and then have
 * refreshBody() carry it to the simulation.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace bd {

namespace {

// A single NaN or infinity given to the body would spread through its velocity and pose, so
// setters and force calls test their input here first.
bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The Bullet body, built if it is still pending.
btRigidBody* bodyOf(PhysicsWorld* physics, BodyProxy* proxy) {
    if (!physics || !proxy) return nullptr;
    // The body can still be null after sync(), so callers have to test the result.
    if (!proxy->body) physics->sync();
    return proxy->body.get();
}

}  // namespace

Rigidbody::~Rigidbody() {
    if (physics_ && proxy_) {
        PhysicsWorldImpl& m = physics_->impl();
        // The pairs are ended before removeBody(), while the body is still registered with the
        // physics world.
        m.endPairsOf(this, nullptr, false);
        physics_->removeBody(*this);
    }
}

void Rigidbody::onEnable() {
    world().service<PhysicsWorld>().addBody(*this);
}

void Rigidbody::onDisable() {
    if (physics_) physics_->removeBody(*this);
}

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = bodyOf(physics_, proxy_)) return toVec(b->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (!finite(v)) {
        Log::warning(Log::cat("velocity of \"", gameObject().path(), "\" ignored: not finite"));
        return;
    }
    // Stored before bodyOf() runs, since that call may build the body. The value is kept even when
    // the body is kinematic and the Bullet velocity is left alone.
    pendingVelocity_ = v;
    if (btRigidBody* b = bodyOf(physics_, proxy_)) {
        if (isKinematic) return;
        b->setLinearVelocity(toBt(v));
        // Bullet does not move a sleeping body, so without waking it the new velocity would have
        // no effect.
        b->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = bodyOf(physics_, proxy_)) return toVec(b->getAngularVelocity());
    return pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!finite(w)) {
        Log::warning(
            Log::cat("angular velocity of \"", gameObject().path(), "\" ignored: not finite"));
        return;
    }
    pendingAngularVelocity_ = w;
    if (btRigidBody* b = bodyOf(physics_, proxy_)) {
        if (isKinematic) return;
        b->setAngularVelocity(toBt(w));
        b->activate(true);
    }
}

void Rigidbody::setKinematic(bool kinematic) {
    if (isKinematic == kinematic) return;
    // The body keeps the pose it has in the simulation, not an interpolated one.
    if (proxy_ && proxy_->body && kinematic && interpolate) {
        // With interpolation on, the object shows a blended pose that lags behind the simulation,
        // so the simulated pose is written to it before the body starts to follow its object.
        gameObject().setPositionAndRotation(proxy_->currentPosition, proxy_->currentRotation);
        // Taken again after the move, so that the stamp matches the placement just written and not
        // the one before it.
        proxy_->stamp = placementStamp(gameObject());
    }
    isKinematic = kinematic;
    // The sync runs at once here, while setMass() and the similar setters stop after
    // refreshBody().
    if (physics_) {
        physics_->refreshBody(*this);
        physics_->sync();
    }
}

void Rigidbody::setMass(float m) {
    mass = m;
    if (physics_) physics_->refreshBody(*this);
}

void Rigidbody::setUseGravity(bool on) {
    useGravity = on;
    if (physics_) physics_->refreshBody(*this);
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
    centerOfMass = local;
    automaticCenterOfMass = false;
    if (physics_) physics_->refreshBody(*this);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = bodyOf(physics_, proxy_)) return toVec(b->getCenterOfMassPosition());
    return gameObject().transformPoint(centerOfMass);
}

Vec3 Rigidbody::position() const {
    // The call is made for its side effect too: a pending body is built before its pose is read
    // from the proxy.
    if (bodyOf(physics_, proxy_)) return proxy_->currentPosition;
    return gameObject().position();
}

Quat Rigidbody::rotation() const {
    if (bodyOf(physics_, proxy_)) return proxy_->currentRotation;
    return gameObject().rotation();
}

Vec3 Rigidbody::transformDirection(const Vec3& local) const {
    // Only the rotation is applied, so the object's scale does not change the length of the
    // direction.
    return rotation() * local;
}

Vec3 Rigidbody::inverseTransformDirection(const Vec3& world) const {
    // For a unit quaternion the conjugate is the inverse, which makes this undo
    // transformDirection().
    return glm::conjugate(rotation()) * world;
}

Vec3 Rigidbody::pointVelocity(const Vec3& worldPoint) const {
    if (btRigidBody* b = bodyOf(physics_, proxy_)) {
        // Bullet expects the offset from the centre of mass in world axes and adds angular
        // velocity cross offset. A spin of (0, 2, 0) at offset (1, 0, 0) adds (0, 0, -2).
        return toVec(b->getVelocityInLocalPoint(toBt(worldPoint) - b->getCenterOfMassPosition()));
    }
    return pendingVelocity_;
}

void Rigidbody::addForce(const Vec3& f, ForceMode mode) {
    btRigidBody* b = bodyOf(physics_, proxy_);
    if (!b || isKinematic || !finite(f)) return;
    // Bullet keeps the inverse mass, where 0 means immovable. Mapping that to 0 avoids a division
    // by zero and makes the two mass-independent modes do nothing.
    float m = b->getInvMass() > 0 ? 1.0f / b->getInvMass() : 0.0f;
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(toBt(f));
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's later division by it: an acceleration of 3
            // on a mass of 4 becomes a force of 12, which gives 3 again.
            b->applyCentralForce(toBt(f * m));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(toBt(f));
            break;
        case ForceMode::VelocityChange:
            // An impulse changes the velocity during this call, whereas the force modes add to a
            // total that the next step integrates.
            b->applyCentralImpulse(toBt(f * m));
            break;
    }
    b->activate(true);
}

void Rigidbody::addForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode) {
    btRigidBody* b = bodyOf(physics_, proxy_);
    if (!b || isKinematic || !finite(f) || !finite(worldPoint)) return;
    float m = b->getInvMass() > 0 ? 1.0f / b->getInvMass() : 0.0f;
    // The lever arm runs from the centre of mass in world axes. It is what turns an off-centre
    // push into spin as well as motion.
    btVector3 rel = toBt(worldPoint) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(toBt(f), rel);
            break;
        case ForceMode::Acceleration:
            // Only the mass is cancelled here. The resulting spin still depends on the body's
            // inertia.
            b->applyForce(toBt(f * m), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(toBt(f), rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(toBt(f * m), rel);
            break;
    }
    b->activate(true);
}

void Rigidbody::addTorque(const Vec3& t, ForceMode mode) {
    btRigidBody* b = bodyOf(physics_, proxy_);
    if (!b || isKinematic || !finite(t)) return;
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(toBt(t));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(toBt(t));
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Scaled by the body's inertia so every axis changes by the same amount.
            btVector3 inv = b->getInvInertiaDiagLocal();
            // The inertia is diagonal only in the body's own frame, so the torque is rotated into
            // it, scaled per axis and rotated back. The transpose of a rotation matrix is its
            // inverse.
            btVector3 local = b->getWorldTransform().getBasis().transpose() * toBt(t);
            // An inverse inertia of 0.5 turns a request of 3 into a torque of 6. An axis that
            // cannot turn has inverse 0 and gets no torque.
            for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
            btVector3 scaled = b->getWorldTransform().getBasis() * local;
            if (mode == ForceMode::Acceleration)
                b->applyTorque(scaled);
            else
                b->applyTorqueImpulse(scaled);
            break;
        }
    }
    b->activate(true);
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = bodyOf(physics_, proxy_)) b->activate(true);
}

void Rigidbody::sleep() {
    btRigidBody* b = bodyOf(physics_, proxy_);
    // Kinematic bodies, bodies with wheels and bodies barred from sleeping ignore the request.
    if (!b || isKinematic || !proxy_->wheels.empty() || !sleepAllowed_) return;
    // Speed is cleared first so that the body does not resume its old motion when something wakes
    // it.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::isSleeping() const {
    btRigidBody* b = bodyOf(physics_, proxy_);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::setSleepAllowed(bool allowed) {
    sleepAllowed_ = allowed;
    if (physics_) physics_->refreshBody(*this);
}

void Rigidbody::describe(Describe<Rigidbody>& d) {
    // The pending velocities and sleepAllowed_ are not registered, so users of this description do
    // not see them.
    d.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("interpolate", &Rigidbody::interpolate)
        .field("continuousCollision", &Rigidbody::continuousCollision)
        .field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass)
        .field("centerOfMass", &Rigidbody::centerOfMass)
        .field("vehicleSpeedThreshold", &Rigidbody::vehicleSpeedThreshold)
        .field("vehicleStepsBelow", &Rigidbody::vehicleStepsBelow)
        .field("vehicleStepsAbove", &Rigidbody::vehicleStepsAbove);
}

}  // namespace bd

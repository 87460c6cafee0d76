// The wheels of each vehicle, once per physics step before the simulation steps: one ray per
// wheel, then the vehicle solver's sub-steps, whose impulse the body receives as a force over
// the step.
#include <cmath>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/VehicleSolver.h"

namespace bd {

namespace {

// The nearest solid collider under the wheel, not of its own body and not a trigger.
struct WheelRay : public btCollisionWorld::RayResultCallback {
    const BodyProxy* own = nullptr;
    std::uint32_t mask = 0;
    btVector3 normal;
    Collider* collider = nullptr;

    // Replaces Bullet's group and mask test, so layers are left to addSingleResult. Comparing the
    // tag's body skips the vehicle's compound and also the triggers that move with it, which would
    // otherwise stop the ray at the car itself.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* tag = static_cast<PhysicsTag*>(obj->getUserPointer());
        if (!tag || tag->body == own) return false;
        if (tag->collider && tag->collider->collider->isTrigger) return false;
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // The tag cannot be null here, because needsCollision has already turned away objects
        // without one.
        auto* tag = static_cast<PhysicsTag*>(r.m_collisionObject->getUserPointer());
        Collider* c = nullptr;
        if (tag->collider) {
            c = tag->collider->collider;
        } else if (tag->body && !tag->body->parts.empty()) {
            int i = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            if (i < 0 || i >= static_cast<int>(tag->body->parts.size())) i = 0;
            c = tag->body->parts[i]->collider;
        }
        // Returning the old fraction lets the ray go on through a masked layer to the ground
        // below. As m_collisionObject is set only after this test, hasHit() is true just for an
        // accepted collider.
        if (!c || !((mask >> (c->gameObject().layer & 31)) & 1u)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        collider = c;
        return r.m_hitFraction;
    }
};

}  // namespace

void PhysicsWorldImpl::stepVehicles(float dt) {
    for (auto& bpp : bodies) {
        BodyProxy& bp = *bpp;
        if (bp.wheels.empty() || !bp.body || bp.rb->isKinematic) continue;
        btRigidBody& body = *bp.body;
        Rigidbody& rb = *bp.rb;
        GameObject& obj = rb.gameObject();

        VehicleBodyState st;
        st.velocity = toVec(body.getLinearVelocity());
        st.angularVelocity = toVec(body.getAngularVelocity());
        st.centerOfMass = toVec(body.getCenterOfMassPosition());
        Quat rot = glm::normalize(toQuat(body.getWorldTransform().getRotation()));
        // Bullet places the body by its centre of mass; taking off the rotated offset gives the
        // origin of the object, from which the wheel mounts are measured.
        Vec3 pos = st.centerOfMass - rot * bp.localCom;
        st.right = rot * vec3::right;
        st.up = rot * vec3::up;
        st.forward = rot * vec3::forward;
        st.inverseMass = body.getInvMass();
        st.inverseInertia = toMat(body.getInvInertiaTensorWorld());
        st.gravity = rb.useGravity ? toVec(dynamics.getGravity()) : Vec3(0);

        // probes[i] belongs to bp.wheels[i] throughout, so a wheel that casts no ray still keeps
        // its entry, with no hit.
        std::vector<WheelProbe> probes(bp.wheels.size());
        // The conjugate is the inverse only for a unit quaternion, which the object's rotation has
        // to be.
        Quat objInv = glm::conjugate(obj.rotation());
        for (std::size_t i = 0; i < bp.wheels.size(); ++i) {
            WheelCollider& w = *bp.wheels[i];
            GameObject& wo = w.gameObject();
            // The wheel's place on the body, from the objects (which agree with each other),
            // put on the body's physics pose.
            Vec3 local = objInv * (wo.transformPoint(w.center) - obj.position());
            Quat wheelRot = rot * (objInv * wo.rotation());
            WheelProbe& p = probes[i];
            p.mount = pos + rot * local;
            p.down = wheelRot * Vec3(0, -1, 0);
            float steer = std::isfinite(w.steerAngle) ? w.steerAngle : 0.0f;
            // Steering turns about the wheel's own up axis first, and the wheel's rotation then
            // carries the result into the world.
            p.forward = wheelRot * (angleAxis(steer, vec3::up) * vec3::forward);
            // The ray runs from the mount to the bottom of the tyre at full droop. With 0.3 of
            // suspension and a radius of 0.35 it is 0.65 long, and a hit at fraction 0.8 gives a
            // distance of 0.52.
            float reach = std::max(w.suspensionDistance, 0.0f) + std::max(w.radius, 0.0f);
            if (!(reach > 0) || !std::isfinite(reach)) continue;
            btVector3 from = toBt(p.mount), to = toBt(p.mount + p.down * reach);
            WheelRay ray;
            ray.own = &bp;
            ray.mask = Physics::collisionMask(wo.layer);
            dynamics.rayTest(from, to, ray);
            if (!ray.hasHit()) continue;
            p.hit = true;
            p.distance = ray.m_closestHitFraction * reach;
            p.normal = glm::normalize(toVec(ray.normal));
            p.collider = ray.collider;
            // The upcast gives null for a plain collision object, so static ground leaves
            // groundVelocity untouched. For a rigid body the velocity is taken at the contact and
            // includes its spin, which needs the offset from its centre of mass.
            if (const btRigidBody* other = btRigidBody::upcast(ray.m_collisionObject)) {
                Vec3 at = p.mount + p.down * p.distance;
                p.groundVelocity = toVec(
                    other->getVelocityInLocalPoint(toBt(at) - other->getCenterOfMassPosition()));
            }
        }

        // The floor on the inverse mass avoids a division by zero for a body that has none.
        VehicleSolver::computeSprungMasses(st, 1.0f / std::max(st.inverseMass, 1e-9f), bp.wheels,
                                           probes);
        int steps = VehicleSolver::substeps(glm::length(st.velocity), rb.vehicleSpeedThreshold,
                                            rb.vehicleStepsBelow, rb.vehicleStepsAbove);
        Vec3 linear, angular;
        VehicleSolver::step(st, bp.wheels, probes, dt, steps, linear, angular);
        // Bullet multiplies a force by the step time, so dividing by dt gives the whole impulse
        // back: 30 over a step of 0.02 becomes a force of 1500. This holds only if the simulation
        // then steps once with the same dt.
        body.applyCentralForce(toBt(linear / dt));
        body.applyTorque(toBt(angular / dt));
        // A sleeping body would not be moved by the force, so a vehicle with wheels is kept awake.
        body.activate(true);

        // The ground feels the wheels too when it is a body that moves.
        for (std::size_t i = 0; i < probes.size(); ++i) {
            const WheelProbe& p = probes[i];
            if (!p.hit || !p.collider) continue;
            Rigidbody* groundRb = p.collider->attachedRigidbody();
            if (!groundRb || !groundRb->proxy_ || !groundRb->proxy_->dynamic()) continue;
            btRigidBody& g = *groundRb->proxy_->body;
            // Unlike the vehicle's own force, this impulse changes the ground body's velocity at
            // once, so a vehicle handled later in the loop already sees it. The offset from the
            // centre of mass lets a wheel near the edge tip the body.
            g.applyImpulse(toBt(p.groundImpulse),
                           toBt(p.groundPoint) - g.getCenterOfMassPosition());
            g.activate(true);
        }
    }
}

}  // namespace bd

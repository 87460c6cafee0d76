#pragma once
// A rigid body: gives its object (and the colliders on it and its children) mass, velocity
// and a place in the simulation. A kinematic body is not moved by forces or collisions: it
// follows its object's placement every physics step and pushes what it meets. Moving the
// object of a dynamic body (a teleport) moves the body too, keeping its velocity.
//
// The physics pose is the body's own; with `interpolate` on, the object shows a pose blended
// between the last two physics steps, so motion looks smooth at any frame rate.
#include <cstdint>

#include "platform/core/Component.h"

namespace bd {

class PhysicsWorld;
struct BodyProxy;

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

class Rigidbody : public Component {
public:
    float mass = 1;
    float drag = 0;             // linear damping, 1/s
    float angularDrag = 0.05f;  // angular damping, 1/s
    bool useGravity = true;
    bool isKinematic = false;
    bool interpolate = false;
    // Fast bodies are swept between steps so they never pass through thin walls.
    bool continuousCollision = true;
    // With automaticCenterOfMass the centre is the colliders' volume centre; otherwise it is
    // `centerOfMass`, in the object's frame.
    bool automaticCenterOfMass = true;
    Vec3 centerOfMass{0, 0, 0};
    // The vehicle sub-step setting of the wheels on this body (see WheelCollider).
    float vehicleSpeedThreshold = 5;  // m/s
    int vehicleStepsBelow = 3;
    int vehicleStepsAbove = 1;

    ~Rigidbody() override;

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(const Vec3& w);
    void setKinematic(bool kinematic);
    void setMass(float m);
    void setUseGravity(bool on);
    void setCenterOfMass(const Vec3& local);  // turns the automatic centre off
    Vec3 worldCenterOfMass() const;

    // The physics pose of the body's object (not the interpolated drawn one).
    Vec3 position() const;
    Quat rotation() const;
    Vec3 transformDirection(const Vec3& local) const;
    Vec3 inverseTransformDirection(
        const Vec3& world) const;  // a world direction in the body's frame
    Vec3 pointVelocity(const Vec3& worldPoint) const;

    // Forces act during the next physics step.
    void addForce(const Vec3& f, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& f, const Vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& t, ForceMode mode = ForceMode::Force);

    void wakeUp();
    void sleep();
    bool isSleeping() const;
    // A body that may sleep stops being simulated while it rests; vehicles never sleep.
    void setSleepAllowed(bool allowed);

    static void describe(Describe<Rigidbody>& d);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    PhysicsWorld* physics_ = nullptr;
    BodyProxy* proxy_ = nullptr;
    // Held until the body exists.
    Vec3 pendingVelocity_{0, 0, 0};
    Vec3 pendingAngularVelocity_{0, 0, 0};
    bool sleepAllowed_ = true;
};

}  // namespace bd

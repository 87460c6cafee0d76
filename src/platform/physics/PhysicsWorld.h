#pragma once
// The physics of one world: a Bullet simulation that mirrors the world's bodies, colliders
// and wheels. Each fixed step it takes in what changed (new, removed or moved bodies and
// colliders, kinematic bodies following their objects), runs the wheels, steps the
// simulation once with the fixed step, writes the bodies' poses back to their objects and
// then delivers the contacts of the step: trigger entered and left, collision started. Game
// code reaches it through the components and the `Physics` functions.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/RaycastHit.h"

namespace bd {

class Collider;
class Rigidbody;
class WheelCollider;
struct PhysicsWorldImpl;

class PhysicsWorld : public WorldService {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // Casts; a mask bit per layer. Distances are capped at 100 km.
    bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                 std::uint32_t layerMask);
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       std::uint32_t layerMask);
    bool boxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                 RaycastHit* hit, const Quat& orientation, float maxDistance,
                 std::uint32_t layerMask);
    std::vector<RaycastHit> boxCastAll(const Vec3& center, const Vec3& halfExtents,
                                       const Vec3& direction, const Quat& orientation,
                                       float maxDistance, std::uint32_t layerMask);

    // A paused world stands still: no step runs, so every body keeps its place and the
    // velocities it had, and goes on with them when the pause ends. Casts still answer.
    // Loading a new scene ends a pause.
    void setPaused(bool paused);
    bool paused() const;

    std::size_t bodyCount() const;
    std::size_t colliderCount() const;
    std::uint64_t stepCount() const;

    // Takes in pending changes now (done before every step and every cast).
    void sync();

    // Entry points of the components.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void refreshCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void refreshBody(Rigidbody& rb);
    void addWheel(WheelCollider& w);
    void removeWheel(WheelCollider& w);

    void fixedStep(World& world, double dt) override;
    void afterLateUpdate(World& world) override;
    void onSceneCleared(World& world) override;
    // Colliders below the moved object find the body they belong to again.
    void onParentChanged(World& world, GameObject& obj) override;

    PhysicsWorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace bd

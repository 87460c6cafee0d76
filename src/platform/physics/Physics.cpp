/*
 * Forwards casts, gravity and pausing to the PhysicsWorld service of the current world, so the
 * result depends on which world is current when the call is made. The layer matrix and the trigger
 * switch work differently: they are function-local statics, shared by all worlds in the process,
 * and they keep their values when the world changes. PairFilter reads the matrix through
 * layerCollision when it decides whether two objects may touch.
 */
#include "platform/physics/Physics.h"

#include <array>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace bd {

namespace {

// One mask per layer, where bit b of entry a says that a and b collide. It is built on first use,
// so it is ready whatever the order of static initialisation.
std::array<std::uint32_t, Layers::kCount>& matrix() {
    static std::array<std::uint32_t, Layers::kCount> m = [] {
        std::array<std::uint32_t, Layers::kCount> all;
        all.fill(Layers::kAll);
        return all;
    }();
    return m;
}

bool& hitTriggers() {
    static bool on = true;
    return on;
}

PhysicsWorld& current() {
    return World::current().service<PhysicsWorld>();
}

}  // namespace

void Physics::setPaused(bool paused) {
    current().setPaused(paused);
}
bool Physics::paused() {
    return current().paused();
}

Vec3 Physics::gravity() {
    return current().gravity();
}
void Physics::setGravity(const Vec3& g) {
    current().setGravity(g);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask) {
    return current().raycast(origin, direction, &hit, maxDistance, layerMask);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                      std::uint32_t layerMask) {
    return current().raycast(origin, direction, nullptr, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, std::uint32_t layerMask) {
    return current().raycastAll(origin, direction, maxDistance, layerMask);
}

bool Physics::linecast(const Vec3& start, const Vec3& end, RaycastHit& hit,
                       std::uint32_t layerMask) {
    // The segment becomes a ray whose length limit is the distance between its ends: (0,0,0) to
    // (3,0,4) casts along (3,0,4) for at most 5 m.
    return current().raycast(start, end - start, &hit, glm::length(end - start), layerMask);
}

bool Physics::linecast(const Vec3& start, const Vec3& end, std::uint32_t layerMask) {
    return current().raycast(start, end - start, nullptr, glm::length(end - start), layerMask);
}

bool Physics::boxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                      RaycastHit& hit, const Quat& orientation, float maxDistance,
                      std::uint32_t layerMask) {
    return current().boxCast(center, halfExtents, direction, &hit, orientation, maxDistance,
                             layerMask);
}

std::vector<RaycastHit> Physics::boxCastAll(const Vec3& center, const Vec3& halfExtents,
                                            const Vec3& direction, const Quat& orientation,
                                            float maxDistance, std::uint32_t layerMask) {
    return current().boxCastAll(center, halfExtents, direction, orientation, maxDistance,
                                layerMask);
}

// Both entries are written so that the matrix stays symmetric and layerCollision(a, b) equals
// layerCollision(b, a). Switching off 1 and 3 clears bit 3 in entry 1 and bit 1 in entry 3. The
// range check also keeps the shifts below 32.
void Physics::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) {
        Log::warning(Log::cat("layer collision ", a, "/", b, " ignored: layers are 0 to 31"));
        return;
    }
    auto& m = matrix();
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
}

bool Physics::layerCollision(int a, int b) {
    if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) return false;
    return (matrix()[a] >> b) & 1u;
}

std::uint32_t Physics::collisionMask(int layer) {
    // An unknown layer gets an empty mask, so it collides with nothing, in line with
    // layerCollision.
    if (layer < 0 || layer >= Layers::kCount) return 0;
    return matrix()[layer];
}

void Physics::resetLayerCollisions() {
    matrix().fill(Layers::kAll);
}

void Physics::setQueriesHitTriggers(bool on) {
    hitTriggers() = on;
}
bool Physics::queriesHitTriggers() {
    return hitTriggers();
}

}  // namespace bd

#pragma once
// The physics functions game code calls: casts against the current world, gravity, and the
// collision matrix between layers. Masks hold one bit per layer (see Layers::mask).
//
//   RaycastHit hit;
//   if (Physics::linecast(from, to, hit, ~(1u << 1))) ... hit.gameObject ...
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"

namespace bd {

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Stops and resumes the current world's simulation; bodies keep their velocities.
    static void setPaused(bool paused);
    static bool paused();

    static Vec3 gravity();
    static void setGravity(const Vec3& g);

    // First hit along a ray; false when nothing is hit (or the direction is zero).
    static bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, std::uint32_t layerMask = Layers::kAll);
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        std::uint32_t layerMask = Layers::kAll);
    // Every collider along the ray, nearest first, one hit each.
    static std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kInfinity,
                                              std::uint32_t layerMask = Layers::kAll);
    // First hit on the segment from `start` to `end`.
    static bool linecast(const Vec3& start, const Vec3& end, RaycastHit& hit,
                         std::uint32_t layerMask = Layers::kAll);
    static bool linecast(const Vec3& start, const Vec3& end,
                         std::uint32_t layerMask = Layers::kAll);
    // A box of `halfExtents` turned by `orientation`, swept from `center` along `direction`.
    // Colliders the box already overlaps where it starts are not reported.
    static bool boxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                        RaycastHit& hit, const Quat& orientation = Quat(1, 0, 0, 0),
                        float maxDistance = kInfinity, std::uint32_t layerMask = Layers::kAll);
    static std::vector<RaycastHit> boxCastAll(const Vec3& center, const Vec3& halfExtents,
                                              const Vec3& direction,
                                              const Quat& orientation = Quat(1, 0, 0, 0),
                                              float maxDistance = kInfinity,
                                              std::uint32_t layerMask = Layers::kAll);

    // Whether objects on two layers collide (both ways); all pairs do at first. Set it before
    // the objects concerned meet: a pair already in contact keeps its state.
    static void setLayerCollision(int a, int b, bool collide);
    static bool layerCollision(int a, int b);
    static std::uint32_t collisionMask(int layer);  // the layers `layer` collides with
    static void resetLayerCollisions();
    // Whether casts report trigger colliders (they do unless switched off). Wheels never
    // stand on triggers.
    static void setQueriesHitTriggers(bool on);
    static bool queriesHitTriggers();
};

}  // namespace bd

// Ray, line and box casts against the simulation, filtered by the colliders' layers.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace bd {

namespace {

// Also turns an infinite distance into a finite one, so the end point of a cast can be computed.
constexpr float kMaxCast = 100000;  // 100 km: "no limit" in practice

// The collider a cast hit, when the mask and the trigger setting allow it.
Collider* hitCollider(const btCollisionObject* obj, const btCollisionWorld::LocalShapeInfo* info,
                      std::uint32_t mask) {
    // Works for rays and sweeps alike. A null result makes the collectors leave the closest
    // fraction as it was, so a collider that is filtered out never hides one behind it.
    auto* tag = static_cast<PhysicsTag*>(obj->getUserPointer());
    if (!tag) return nullptr;
    Collider* c = nullptr;
    if (tag->collider) {
        c = tag->collider->collider;
    } else if (tag->body && !tag->body->parts.empty()) {
        // For a compound Bullet gives the child's index in m_triangleIndex, which picks the part,
        // so parts has to be in the order of the compound's children. A missing or out-of-range
        // index falls back to the first part.
        int i = info ? info->m_triangleIndex : 0;
        if (i < 0 || i >= static_cast<int>(tag->body->parts.size())) i = 0;
        c = tag->body->parts[i]->collider;
    }
    if (!c) return nullptr;
    if (c->isTrigger && !Physics::queriesHitTriggers()) return nullptr;
    // The layer picks one bit of the mask: layer 5 passes only when the bit of value 32 is set.
    // The & 31 keeps the shift within the 32 bits.
    if (!((mask >> (c->gameObject().layer & 31)) & 1u)) return nullptr;
    return c;
}

struct Found {
    Collider* collider = nullptr;
    float fraction = 1;
    btVector3 point, normal;
};

// Keeps the nearest hit of every collider; with `all` false only the nearest overall.
template <class Base>
struct Collector : public Base {
    std::uint32_t mask = 0;
    bool all = false;
    std::vector<Found> found;

    // The pointer is good only until the next call, since adding to found can move its elements.
    Found* slotFor(Collider* c) {
        if (!all) {
            if (found.empty()) found.emplace_back();
            return &found.front();
        }
        for (Found& f : found) {
            if (f.collider == c) return &f;
        }
        // Fractions run from 0 to 1, so starting at 2 lets the first hit win even at the very end
        // of the cast, at exactly 1.
        found.push_back(Found{c, 2.0f, {}, {}});
        return &found.back();
    }
    btScalar keep(Collider* c, float fraction, const btVector3& point, const btVector3& normal) {
        Found* f = slotFor(c);
        // The single slot starts at fraction 1 with no collider, so the second test is what
        // accepts a first hit at exactly 1.
        if (fraction < f->fraction || !f->collider) {
            *f = Found{c, fraction, point, normal};
        }
        // Bullet drops whatever lies beyond the closest fraction. Lowering it prunes a search for
        // one hit, but when all are wanted it has to stay at 1, or colliders behind the first
        // would go missing.
        if (!all) this->m_closestHitFraction = f->fraction;
        return this->m_closestHitFraction;
    }
};

struct RayCollector : public Collector<btCollisionWorld::RayResultCallback> {
    // Both ends must be set before the ray test: Bullet reports just a fraction, and the hit point
    // is interpolated between them.
    btVector3 from, to;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        Collider* c = hitCollider(r.m_collisionObject, r.m_localShapeInfo, mask);
        if (!c) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        // The normal can come in the object's own frame and then needs the object's rotation to
        // become a world normal.
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        btVector3 p = from.lerp(to, r.m_hitFraction);
        return keep(c, r.m_hitFraction, p, n);
    }
};

struct SweepCollector : public Collector<btCollisionWorld::ConvexResultCallback> {
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        Collider* c = hitCollider(r.m_hitCollisionObject, r.m_localShapeInfo, mask);
        if (!c) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // Despite its name, m_hitPointLocal is already in world space, so unlike the normal it is
        // passed on unrotated.
        return keep(c, r.m_hitFraction, r.m_hitPointLocal, n);
    }
};

// The length must be the one the cast really ran, after the cap: fraction 0.25 of a 40 m cast
// gives a distance of 10.
RaycastHit toHit(const Found& f, float length) {
    RaycastHit h;
    h.point = toVec(f.point);
    // A zero normal stays zero, because normalizing it would divide by zero.
    h.normal = f.normal.length2() > 0 ? glm::normalize(toVec(f.normal)) : Vec3(0);
    h.distance = f.fraction * length;
    h.collider = f.collider;
    h.rigidbody = f.collider->attachedRigidbody();
    h.gameObject = &f.collider->gameObject();
    return h;
}

// Caps maxDistance in place, so callers go on with the shortened value for both the end point and
// the distances. An infinite distance is accepted and becomes the cap; NaN, zero and negative ones
// are refused.
bool validCast(const Vec3& origin, const Vec3& direction, float& maxDistance) {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
        return false;
    float len = glm::length(direction);
    // Written as a negated comparison so that a NaN length fails too. A direction this short could
    // not be normalized reliably.
    if (!(len > 1e-8f) || !std::isfinite(len)) return false;
    if (std::isnan(maxDistance) || maxDistance <= 0) return false;
    maxDistance = std::min(maxDistance, kMaxCast);
    return true;
}

std::vector<RaycastHit> sorted(const std::vector<Found>& found, float length) {
    std::vector<RaycastHit> out;
    for (const Found& f : found) {
        if (f.collider) out.push_back(toHit(f, length));
    }
    // Stable, so hits at equal distance stay in the order Bullet reported them.
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return out;
}

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit,
                           float maxDistance, std::uint32_t layerMask) {
    if (!validCast(origin, direction, maxDistance)) return false;
    // Changes made since the last step must be in the simulation before the cast, or it would
    // answer for the old scene.
    impl_->sync();
    Vec3 dir = glm::normalize(direction);
    RayCollector cb;
    cb.mask = layerMask;
    cb.from = toBt(origin);
    cb.to = toBt(origin + dir * maxDistance);
    impl_->dynamics.rayTest(cb.from, cb.to, cb);
    if (cb.found.empty() || !cb.found.front().collider) return false;
    if (hit) *hit = toHit(cb.found.front(), maxDistance);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, std::uint32_t layerMask) {
    if (!validCast(origin, direction, maxDistance)) return {};
    impl_->sync();
    Vec3 dir = glm::normalize(direction);
    RayCollector cb;
    cb.mask = layerMask;
    cb.all = true;
    cb.from = toBt(origin);
    cb.to = toBt(origin + dir * maxDistance);
    impl_->dynamics.rayTest(cb.from, cb.to, cb);
    return sorted(cb.found, maxDistance);
}

namespace {

// Shared by both box casts. False means the input was refused and nothing was cast; true says only
// that the cast ran, so the caller still has to look at cb.found. The capped distance goes back
// through maxDistance, which the caller needs to turn fractions into distances.
bool sweep(PhysicsWorldImpl& m, const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
           const Quat& orientation, float& maxDistance, std::uint32_t mask, bool all,
           SweepCollector& cb) {
    if (!validCast(center, direction, maxDistance)) return false;
    // The sign of an extent is ignored, and a flat box is thickened to a half extent of 1 mm per
    // axis, so Bullet never gets a shape without volume.
    Vec3 half = glm::abs(halfExtents);
    if (!std::isfinite(half.x) || !std::isfinite(half.y) || !std::isfinite(half.z)) return false;
    half = glm::max(half, Vec3(1e-3f));
    m.sync();
    Vec3 dir = glm::normalize(direction);
    btBoxShape box(toBt(half));
    Quat q = glm::normalize(orientation);
    // A NaN in any component makes the length NaN and so reaches w as well; such a box is cast
    // unrotated.
    if (!std::isfinite(q.w)) q = Quat(1, 0, 0, 0);
    // Both ends share one rotation, so the box slides without turning.
    btTransform from = toBt(center, q), to = toBt(center + dir * maxDistance, q);
    cb.mask = mask;
    cb.all = all;
    m.dynamics.convexSweepTest(&box, from, to, cb, 0);
    return true;
}

}  // namespace

bool PhysicsWorld::boxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                           RaycastHit* hit, const Quat& orientation, float maxDistance,
                           std::uint32_t layerMask) {
    SweepCollector cb;
    if (!sweep(*impl_, center, halfExtents, direction, orientation, maxDistance, layerMask, false,
               cb))
        return false;
    if (cb.found.empty() || !cb.found.front().collider) return false;
    if (hit) *hit = toHit(cb.found.front(), maxDistance);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::boxCastAll(const Vec3& center, const Vec3& halfExtents,
                                                 const Vec3& direction, const Quat& orientation,
                                                 float maxDistance, std::uint32_t layerMask) {
    SweepCollector cb;
    if (!sweep(*impl_, center, halfExtents, direction, orientation, maxDistance, layerMask, true,
               cb))
        return {};
    return sorted(cb.found, maxDistance);
}

}  // namespace bd

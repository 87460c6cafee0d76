#pragma once
// The Bullet side of the physics world, private to the physics sources: the mirrors of
// bodies and colliders, the pairs in contact, and the conversions between our maths and
// Bullet's. Game code never includes this header.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace bd {

inline btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 toVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform toBt(const Vec3& p, const Quat& q) {
    return btTransform(toBt(q), toBt(p));
}
inline glm::mat3 toMat(const btMatrix3x3& m) {
    glm::mat3 out;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out[c][r] = m[r][c];
    }
    return out;
}

// A fingerprint of an object's placement and its parents': it changes when any of them moves.
std::uint64_t placementStamp(const GameObject& obj);

struct BodyProxy;
struct ColliderProxy;

// What a Bullet object stands for; stored as its user pointer.
struct PhysicsTag {
    BodyProxy* body = nullptr;          // a body's compound, or the body a trigger moves with
    ColliderProxy* collider = nullptr;  // set for an object of a collider's own
};

struct ColliderProxy {
    Collider* collider = nullptr;
    BodyProxy* body = nullptr;  // the body it moves with
    bool dirty = true;          // to be (re)built by the next sync
    bool part = false;          // a solid part of the body's compound
    int childIndex = -1;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
    PhysicsTag tag;
    btTransform bodyLocal = btTransform::getIdentity();  // in the body's centre-of-mass frame
    Vec3 bodyCenter{0, 0, 0};  // centre in the body object's frame, for the centre of mass
    float volume = 0;
    std::uint64_t stamp = 0;

    const void* entity() const;
};

struct BodyProxy {
    Rigidbody* rb = nullptr;
    bool dirty = true;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    PhysicsTag tag;
    std::vector<ColliderProxy*> parts;
    std::vector<ColliderProxy*> triggers;
    std::vector<WheelCollider*> wheels;
    Vec3 localCom{0, 0, 0};
    std::uint64_t stamp = 0;
    bool inWorld = false;
    // Object poses after the last two steps, for interpolation.
    Vec3 previousPosition{0, 0, 0}, currentPosition{0, 0, 0};
    Quat previousRotation{1, 0, 0, 0}, currentRotation{1, 0, 0, 0};
    Vec3 preStepVelocity{0, 0, 0};

    bool dynamic() const { return body && !rb->isKinematic; }
};

// Two things in contact: each side is a body or a collider of its own, so a body touching
// with several shapes makes one pair.
struct ContactPair {
    const void* entityA = nullptr;
    const void* entityB = nullptr;
    bool trigger = false;
    Collider* colliderA = nullptr;  // the representatives passed to the handlers
    Collider* colliderB = nullptr;
    std::vector<Collider*> partsA, partsB;  // the colliders that touched in the last step
    std::vector<ContactPoint> points;       // seen from A: on B's surface
    std::vector<Vec3> pointsOnA;            // the same contacts on A's surface
    bool seen = false;
    bool fresh = false;
};

struct PairKey {
    const void* a;
    const void* b;
    bool trigger;
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const {
        auto x = reinterpret_cast<std::uintptr_t>(k.a) * 0x9E3779B97F4A7C15ull;
        auto y = reinterpret_cast<std::uintptr_t>(k.b) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<std::size_t>(x ^ y ^ (k.trigger ? 1u : 0u));
    }
};

// Which broadphase pairs may touch: layers, bodies and triggers.
struct PairFilter : public btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// One contact handler call to make after the step.
struct ContactEvent {
    enum class Kind { Enter, Exit, Collide } kind = Kind::Enter;
    Ref<Collider> self;  // the receiving side
    Ref<Rigidbody> selfBody;
    Ref<Collider> other;
    Collision collision;  // for Collide
};

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(World& w);
    ~PhysicsWorldImpl();

    World& world;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<WheelCollider*> wheels;  // registered, attached or not
    std::vector<WheelCollider*> dirtyWheels;
    bool dirty = false;
    bool paused = false;
    std::uint64_t steps = 0;

    std::vector<ContactPair> pairs;
    std::unordered_map<PairKey, std::size_t, PairKeyHash> pairIndex;

    // Structure (PhysicsWorld.cpp).
    void sync();
    void homeCollider(ColliderProxy& cp);
    void unhomeCollider(ColliderProxy& cp);
    bool buildShape(ColliderProxy& cp);
    void buildBody(BodyProxy& bp);
    void removeFromWorld(BodyProxy& bp);
    void addToWorld(BodyProxy& bp);
    void attachWheel(WheelCollider& w);
    void detachWheel(WheelCollider& w);
    BodyProxy* nearestBody(const GameObject& obj) const;
    void placeCollider(ColliderProxy& cp);
    void followObjects();
    void writeBackPoses();
    btTransform bodyPoseFromObject(const BodyProxy& bp) const;
    void objectPoseFromBody(const BodyProxy& bp, Vec3& pos, Quat& rot) const;

    // Vehicles (PhysicsWorldVehicles.cpp).
    void stepVehicles(float dt);

    // Contacts (PhysicsWorldContacts.cpp).
    void collectContacts();
    void endPairsOf(const void* entity, Collider* collider, bool deliver);
    // Replaces the pair list and indexes it again.
    void keepPairs(std::vector<ContactPair> kept);
    void deliver(std::vector<ContactEvent>& events);
    void addPairEvents(const ContactPair& p, bool enter, std::vector<ContactEvent>& out);
    Collider* colliderOf(const btCollisionObject* obj, int index) const;
};

}  // namespace bd

/*
 * Runs the Bullet simulation behind the physics components and keeps it in step with the game
 * objects. Components register and unregister here, and most changes only set dirty flags; sync
 * then builds shapes, bodies and wheel links in that order, because each stage uses the one
 * before. A fixed step syncs, takes over objects that were moved, steps the vehicles and Bullet,
 * then writes poses back and collects contacts. Placement stamps tell a move made by other code
 * from a pose written here, so each write to an object must be followed by storing its new stamp.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace bd {

namespace {

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A drag of 0.1 gives 1 - exp(-0.1), about 0.095, so roughly 90.5% of the speed is left after a
// second. Negative drag counts as none, as it would otherwise add speed.
float damping(float perSecond) {
    // Our drag is a rate per second; Bullet's damping is the fraction lost per second.
    return std::clamp(1.0f - std::exp(-std::max(perSecond, 0.0f)), 0.0f, 1.0f);
}

// Removes every entry equal to x and does nothing when there is none. That matters for
// dirtyWheels, where one wheel can be queued more than once.
template <class T>
void eraseValue(std::vector<T>& v, const T& x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

// Within this code stamps are only compared for equality, never ordered.
std::uint64_t placementStamp(const GameObject& obj) {
    return obj.placementStamp();
}

// The identity a collider has in contact pairs: all colliders of one body share the body's
// pointer, while a collider without a body stands for itself.
const void* ColliderProxy::entity() const {
    return body ? static_cast<const void*>(body->rb) : static_cast<const void*>(collider);
}

// ---- the service -----------------------------------------------------------------------

PhysicsWorldImpl::PhysicsWorldImpl(World& w) : world(w) {
    // Re-check every pair each step, or triggers report their exits metres late.
    broadphase.m_cupdates = 100;
    // Bullet keeps this pointer, so the filter has to live as long as the world uses it.
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    // The motion thresholds set in buildBody have an effect only while this is on.
    dynamics.getDispatchInfo().m_useContinuous = true;
    // Only moving bodies refresh their boxes each step; a static collider that is moved
    // refreshes its own (followObjects), so a city of still buildings costs nothing here.
    dynamics.setForceUpdateAllAabbs(false);
}

// Components may outlive the service, so their back pointers are cleared; a later remove call then
// finds no proxy and returns. Bullet objects leave the world before the proxies that own them are
// destroyed.
PhysicsWorldImpl::~PhysicsWorldImpl() {
    for (auto& bp : bodies) {
        removeFromWorld(*bp);
        bp->rb->proxy_ = nullptr;
        bp->rb->physics_ = nullptr;
    }
    for (auto& cp : colliders) {
        if (cp->object) dynamics.removeCollisionObject(cp->object.get());
        cp->collider->proxy_ = nullptr;
        cp->collider->physics_ = nullptr;
    }
    for (WheelCollider* w : wheels) {
        w->physics_ = nullptr;
        w->body_ = nullptr;
    }
}

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<PhysicsWorldImpl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
    return toVec(impl_->dynamics.getGravity());
}

void PhysicsWorld::setGravity(const Vec3& g) {
    if (!finite(g)) {
        Log::warning("gravity ignored: it is not a finite vector");
        return;
    }
    impl_->dynamics.setGravity(toBt(g));
    // Bullet passes new world gravity on to active bodies only, so sleeping ones are set here by
    // hand. All bodies are then woken, or one at rest would hang in place under the new gravity.
    for (auto& bp : impl_->bodies) {
        if (bp->body && bp->rb->useGravity) bp->body->setGravity(toBt(g));
        if (bp->body) bp->body->activate(true);
    }
}

void PhysicsWorld::setPaused(bool paused) {
    impl_->paused = paused;
}
bool PhysicsWorld::paused() const {
    return impl_->paused;
}

std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}
std::size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}
std::uint64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}
void PhysicsWorld::sync() {
    impl_->sync();
}

// Only registers the collider; its shape is made at the next sync, so several changes before a
// step cost one build. The proxy is held by a unique_ptr, so the raw pointer kept in the component
// stays valid when the list grows. Adding it twice has no effect.
void PhysicsWorld::addCollider(Collider& c) {
    if (c.proxy_) return;
    auto cp = std::make_unique<ColliderProxy>();
    cp->collider = &c;
    c.proxy_ = cp.get();
    c.physics_ = this;
    impl_->colliders.push_back(std::move(cp));
    impl_->dirty = true;
}

// The order matters: pairs are ended while the proxy still knows its body, then unhomeCollider
// takes the shape out of Bullet, and only then is the proxy that owns the shape destroyed.
void PhysicsWorld::removeCollider(Collider& c) {
    ColliderProxy* cp = c.proxy_;
    if (!cp) return;
    // The handlers see the collider leave while it still exists.
    impl_->endPairsOf(cp->entity() == &c ? static_cast<const void*>(&c) : nullptr, &c, true);
    impl_->unhomeCollider(*cp);
    c.proxy_ = nullptr;
    auto& list = impl_->colliders;
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [cp](const std::unique_ptr<ColliderProxy>& p) { return p.get() == cp; }),
        list.end());
}

void PhysicsWorld::refreshCollider(Collider& c) {
    if (!c.proxy_) return;
    c.proxy_->dirty = true;
    impl_->dirty = true;
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.proxy_) return;
    auto bp = std::make_unique<BodyProxy>();
    bp->rb = &rb;
    bp->tag.body = bp.get();
    rb.proxy_ = bp.get();
    rb.physics_ = this;
    // Ownership moves to the list here; the raw pointers taken above still point to the same
    // proxy.
    impl_->bodies.push_back(std::move(bp));
    // Colliders and wheels below may now belong to this body.
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>(true)) {
        if (c->proxy_) c->proxy_->dirty = true;
    }
    for (WheelCollider* w : rb.gameObject().getComponentsInChildren<WheelCollider>(true)) {
        if (w->physics_ == this) impl_->dirtyWheels.push_back(w);
    }
    impl_->dirty = true;
}

// Takes the body out but leaves its colliders and wheels registered. They are marked for the next
// sync, which gives them to a body further up the hierarchy or, for colliders, makes them static
// objects.
void PhysicsWorld::removeBody(Rigidbody& rb) {
    BodyProxy* bp = rb.proxy_;
    if (!bp) return;
    impl_->endPairsOf(&rb, nullptr, true);
    impl_->removeFromWorld(*bp);
    // Parts have no collision object of their own, since they were only children of the compound,
    // so there is nothing to take out of Bullet for them.
    for (ColliderProxy* cp : bp->parts) {
        cp->body = nullptr;
        cp->part = false;
        cp->dirty = true;
    }
    // A riding trigger does have its own object, set up as kinematic. It is dropped here, and
    // homeCollider makes a new one with the flags that fit its next place.
    for (ColliderProxy* cp : bp->triggers) {
        if (cp->object) impl_->dynamics.removeCollisionObject(cp->object.get());
        cp->object.reset();
        cp->body = nullptr;
        cp->dirty = true;
    }
    for (WheelCollider* w : bp->wheels) {
        w->body_ = nullptr;
        impl_->dirtyWheels.push_back(w);
    }
    // Keep the velocity it had, should the body come back.
    if (bp->body) {
        rb.pendingVelocity_ = toVec(bp->body->getLinearVelocity());
        rb.pendingAngularVelocity_ = toVec(bp->body->getAngularVelocity());
    }
    rb.proxy_ = nullptr;
    auto& list = impl_->bodies;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [bp](const std::unique_ptr<BodyProxy>& p) { return p.get() == bp; }),
               list.end());
    impl_->dirty = true;
}

void PhysicsWorld::refreshBody(Rigidbody& rb) {
    if (!rb.proxy_) return;
    rb.proxy_->dirty = true;
    impl_->dirty = true;
}

// The wheel is only queued here; sync looks for its body once the bodies have been built.
void PhysicsWorld::addWheel(WheelCollider& w) {
    if (w.physics_ == this) return;
    w.physics_ = this;
    impl_->wheels.push_back(&w);
    impl_->dirtyWheels.push_back(&w);
    impl_->dirty = true;
}

// The wheel leaves both lists, because they hold raw pointers and the component may be destroyed
// after this call.
void PhysicsWorld::removeWheel(WheelCollider& w) {
    if (w.physics_ != this) return;
    impl_->detachWheel(w);
    eraseValue(impl_->wheels, &w);
    eraseValue(impl_->dirtyWheels, &w);
    w.physics_ = nullptr;
}

void PhysicsWorld::fixedStep(World&, double dt) {
    PhysicsWorldImpl& m = *impl_;
    // Written as a negated test so that a NaN step is refused as well as zero and negative ones.
    if (!(dt > 0) || m.paused) return;
    // Pending structure is built first, so that followObjects and the vehicles find finished
    // bodies.
    m.sync();
    m.followObjects();
    m.stepVehicles(static_cast<float>(dt));
    for (auto& bp : m.bodies) {
        // Saved before the solver runs, because the step overwrites the velocity with the one
        // after any impact.
        if (bp->body) bp->preStepVelocity = toVec(bp->body->getLinearVelocity());
    }
    // With zero substeps Bullet does not split or accumulate time: it advances exactly one step of
    // dt.
    m.dynamics.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
    ++m.steps;
    m.writeBackPoses();
    m.collectContacts();
}

void PhysicsWorld::afterLateUpdate(World& world) {
    // While paused the objects stay where they were last drawn.
    if (impl_->paused) return;
    double step = world.clock().fixedStep;
    // How far the clock has got towards the next step. With a step of 0.02 s and 0.005 s
    // accumulated, alpha is 0.25 and the object is drawn a quarter of the way from the previous
    // pose to the current one. A step of zero shows the current pose.
    float alpha = step > 0 ? static_cast<float>(world.clock().accumulated() / step) : 1.0f;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    for (auto& bp : impl_->bodies) {
        // Kinematic bodies are left out because they take their pose from the object, not the
        // other way round.
        if (!bp->body || !bp->rb->interpolate || bp->rb->isKinematic) continue;
        GameObject& obj = bp->rb->gameObject();
        obj.setPositionAndRotation(glm::mix(bp->previousPosition, bp->currentPosition, alpha),
                                   glm::slerp(bp->previousRotation, bp->currentRotation, alpha));
        // Without the new stamp, followObjects would take this blended pose for a move by game
        // code and jump the body to it.
        bp->stamp = placementStamp(obj);
    }
}

// Drops the pair records directly, without ending each pair through endPairsOf, and lifts a pause
// so that the next scene starts running. Bodies and colliders stay registered until they are
// removed one by one.
void PhysicsWorld::onSceneCleared(World&) {
    impl_->paused = false;
    impl_->pairs.clear();
    impl_->pairIndex.clear();
}

// A new parent can change the nearest body of every collider below the object, so the whole
// subtree is walked, with an explicit stack instead of recursion. The next sync finds each
// collider its new home.
void PhysicsWorld::onParentChanged(World&, GameObject& obj) {
    std::vector<GameObject*> open = {&obj};
    while (!open.empty()) {
        GameObject* o = open.back();
        open.pop_back();
        for (Collider* c : o->getComponents<Collider>()) {
            if (c->proxy_ && c->physics_ == this) {
                c->proxy_->dirty = true;
                impl_->dirty = true;
            }
        }
        for (GameObject* child : o->children()) open.push_back(child);
    }
}

// ---- structure -------------------------------------------------------------------------

BodyProxy* PhysicsWorldImpl::nearestBody(const GameObject& obj) const {
    for (const GameObject* o = &obj; o; o = o->parent()) {
        for (Rigidbody* rb : o->getComponents<Rigidbody>()) {
            if (rb->proxy_) return rb->proxy_;
        }
    }
    return nullptr;
}

void PhysicsWorldImpl::sync() {
    if (!dirty) return;
    // Cleared before the work, so that a change requested during the pass is not lost but causes
    // another sync.
    dirty = false;
    // Colliders first: they decide which bodies need their compound rebuilt.
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderProxy& cp = *colliders[i];
        if (!cp.dirty) continue;
        cp.dirty = false;
        homeCollider(cp);
    }
    for (auto& bp : bodies) {
        if (bp->dirty) buildBody(*bp);
    }
    std::vector<WheelCollider*> pending;
    // The queue is taken over whole, so it is empty again before any wheel is attached. A wheel
    // queued twice does no harm, as attachWheel detaches it first.
    pending.swap(dirtyWheels);
    for (WheelCollider* w : pending) {
        if (w->physics_) attachWheel(*w);
    }
}

// Undoes homeCollider: the collider leaves Bullet and its body's lists but keeps its shape, which
// the caller then replaces or destroys. It can be called for a collider that has no home.
void PhysicsWorldImpl::unhomeCollider(ColliderProxy& cp) {
    if (cp.object) {
        dynamics.removeCollisionObject(cp.object.get());
        cp.object.reset();
    }
    if (cp.body) {
        BodyProxy& bp = *cp.body;
        if (cp.part) {
            eraseValue(bp.parts, &cp);
            // The compound must not keep a shape that is about to go.
            buildBody(bp);
        } else {
            eraseValue(bp.triggers, &cp);
        }
    }
    cp.body = nullptr;
    cp.part = false;
    cp.childIndex = -1;
}

// Gives a collider one of three places: a part of a body's compound, a trigger object that rides
// on a body, or a static object of its own. It starts from scratch each time, so it serves both
// new and changed colliders.
void PhysicsWorldImpl::homeCollider(ColliderProxy& cp) {
    Collider& c = *cp.collider;
    // Read before unhomeCollider, which clears the body that the identity depends on.
    const void* oldEntity = cp.entity();
    unhomeCollider(cp);
    // The old shape goes before buildShape refills the mesh buffers, because a mesh shape reads
    // straight from them.
    cp.shape.reset();
    // A collider without a usable shape stays out of the simulation until it is marked dirty
    // again.
    if (!buildShape(cp)) return;
    bool mesh = c.shape().kind == ColliderShape::Kind::Mesh;
    // A mesh gets no body even below a Rigidbody: Bullet's BVH triangle mesh is meant for geometry
    // that does not move dynamically.
    BodyProxy* bp = mesh ? nullptr : nearestBody(c.gameObject());
    cp.body = bp;
    if (cp.entity() != oldEntity) endPairsOf(oldEntity, nullptr, true);
    cp.tag = PhysicsTag{};
    cp.tag.collider = &cp;
    if (bp && !c.isTrigger) {
        // A part needs no object of its own. It touches things through the compound, which sync
        // rebuilds because the body is now dirty.
        cp.part = true;
        bp->parts.push_back(&cp);
        bp->dirty = true;
        return;
    }
    cp.object = std::make_unique<btCollisionObject>();
    cp.object->setCollisionShape(cp.shape.get());
    cp.object->setUserPointer(&cp.tag);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (bp) {
        // A trigger that rides on a body.
        cp.tag.body = bp;
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // Bullet skips a pair when both objects are inactive, so a trigger that could fall asleep
        // would stop noticing a sleeping body.
        cp.object->setActivationState(DISABLE_DEACTIVATION);
        bp->triggers.push_back(&cp);
        bp->dirty = true;  // its offset is taken when the body is built
    } else {
        cp.object->setActivationState(ISLAND_SLEEPING);
    }
    cp.object->setCollisionFlags(flags);
    // The pose is set before the object is added, since adding computes the broadphase box and
    // later steps do not refresh it unasked. If the body is not built yet, the object's pose
    // serves until buildBody places the trigger.
    placeCollider(cp);
    dynamics.addCollisionObject(cp.object.get(), btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
}

// Makes the Bullet shape in world size, with the object's scale multiplied in, and the volume used
// to share out mass. Returns false, after a warning, when nothing usable comes out.
bool PhysicsWorldImpl::buildShape(ColliderProxy& cp) {
    Collider& c = *cp.collider;
    GameObject& obj = c.gameObject();
    ColliderShape s = c.shape();
    // A mirrored object has negative scale; box, sphere and capsule sizes need the magnitude only.
    Vec3 scale = glm::abs(obj.lossyScale());
    if (!finite(scale) || !finite(s.center)) {
        Log::warning(
            Log::cat("collider on \"", obj.path(), "\" skipped: its placement is not finite"));
        return false;
    }
    // Sizes are raised to at least 1 mm, so a box flattened to zero still has some thickness. A
    // size that is not finite becomes -1, which the cases below use as their sign to give up.
    auto positive = [](float v) { return std::isfinite(v) ? std::max(v, 1e-3f) : -1.0f; };
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 half(positive(s.halfExtents.x * scale.x), positive(s.halfExtents.y * scale.y),
                      positive(s.halfExtents.z * scale.z));
            if (half.x < 0 || half.y < 0 || half.z < 0) break;
            cp.shape = std::make_unique<btBoxShape>(toBt(half));
            cp.volume = 8 * half.x * half.y * half.z;
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest scale wins: radius 0.5 under scale (1,
            // 2, 1) gives 1.
            float r = positive(s.radius * std::max({scale.x, scale.y, scale.z}));
            if (r < 0) break;
            cp.shape = std::make_unique<btSphereShape>(r);
            cp.volume = 4.0f / 3.0f * kPi * r * r * r;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(s.axis, 0, 2);
            float along = scale[axis];
            // The two axes across the capsule, wrapping round: for axis 1 they are 2 and 0. The
            // larger one scales the radius.
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float r = positive(s.radius * across);
            // The height includes both round caps, while Bullet wants only the straight part
            // between them. Height 2 with radius 0.5 leaves 1; a height below twice the radius
            // leaves 0, which is a sphere.
            float seg = std::max(0.0f, s.height * along - 2 * r);
            if (r < 0 || !std::isfinite(seg)) break;
            if (axis == 0) cp.shape = std::make_unique<btCapsuleShapeX>(r, seg);
            if (axis == 1) cp.shape = std::make_unique<btCapsuleShape>(r, seg);
            if (axis == 2) cp.shape = std::make_unique<btCapsuleShapeZ>(r, seg);
            cp.volume = kPi * r * r * seg + 4.0f / 3.0f * kPi * r * r * r;
            break;
        }
        case ColliderShape::Kind::Mesh: {
            const std::vector<Vec3>& v = *s.vertices;
            const std::vector<int>& idx = *s.indices;
            cp.meshVertices.clear();
            cp.meshIndices.clear();
            for (const Vec3& p : v) {
                // The signed scale is used here, unlike for the other shapes, so a mirrored mesh
                // keeps its mirrored form. All vertices are copied, even unused ones, so that the
                // indices still match.
                Vec3 q = p * obj.lossyScale();
                cp.meshVertices.insert(cp.meshVertices.end(), {q.x, q.y, q.z});
            }
            // Indices left over after the last full triangle count as skipped: 8 indices give two
            // triangles and 2 leftovers.
            std::size_t skipped = idx.size() % 3;
            for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
                int a = idx[t], b = idx[t + 1], d = idx[t + 2];
                int n = static_cast<int>(v.size());
                // This has to be tested before the vertices are read in the next condition, which
                // relies on short-circuiting to stay within the list.
                bool inRange = a >= 0 && b >= 0 && d >= 0 && a < n && b < n && d < n;
                if (!inRange || !finite(v[a]) || !finite(v[b]) || !finite(v[d]) ||
                    glm::length(glm::cross(v[b] - v[a], v[d] - v[a])) <= 1e-9f) {
                    ++skipped;
                    continue;
                }
                cp.meshIndices.insert(cp.meshIndices.end(), {a, b, d});
            }
            if (skipped > 0) {
                Log::warning(Log::cat("mesh collider on \"", obj.path(), "\": ", skipped,
                                      " bad triangle entries skipped"));
            }
            if (cp.meshIndices.empty()) {
                Log::warning(Log::cat("mesh collider on \"", obj.path(), "\" has no triangles"));
                return false;
            }
            // Bullet does not copy this data. The array points into meshIndices and meshVertices,
            // so neither may change while the shape exists.
            cp.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(cp.meshIndices.size() / 3), cp.meshIndices.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(cp.meshVertices.size() / 3),
                cp.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            cp.shape = std::make_unique<btBvhTriangleMeshShape>(cp.meshArray.get(), true);
            // Meshes never become parts of a body, so they have no share in its mass.
            cp.volume = 0;
            break;
        }
    }
    if (!cp.shape) {
        Log::warning(Log::cat("collider on \"", obj.path(), "\" skipped: its size is not finite"));
        return false;
    }
    return true;
}

// The collider's own world pose: its centre, turned with its object.
void PhysicsWorldImpl::placeCollider(ColliderProxy& cp) {
    GameObject& obj = cp.collider->gameObject();
    Vec3 center = obj.transformPoint(cp.collider->shape().center);
    // A riding trigger follows the physics pose of its body rather than the object, which may be
    // showing an interpolated pose.
    if (cp.body && cp.body->body) {
        cp.object->setWorldTransform(cp.body->body->getWorldTransform() * cp.bodyLocal);
    } else {
        cp.object->setWorldTransform(toBt(center, obj.rotation()));
    }
    cp.stamp = placementStamp(obj);
}

// Bullet puts a body's origin at its centre of mass, so the object's position is shifted by
// localCom. An unturned object at (0, 1, 0) with localCom (0, 0.5, 0) has its body at (0, 1.5, 0).
btTransform PhysicsWorldImpl::bodyPoseFromObject(const BodyProxy& bp) const {
    GameObject& obj = bp.rb->gameObject();
    Quat r = obj.rotation();
    return toBt(obj.position() + r * bp.localCom, r);
}

// The inverse of bodyPoseFromObject. It needs a built body and the localCom that body was placed
// with.
void PhysicsWorldImpl::objectPoseFromBody(const BodyProxy& bp, Vec3& pos, Quat& rot) const {
    const btTransform& t = bp.body->getWorldTransform();
    rot = glm::normalize(toQuat(t.getRotation()));
    pos = toVec(t.getOrigin()) - rot * bp.localCom;
}

// Can be called for a body that was never built or has already been taken out.
void PhysicsWorldImpl::removeFromWorld(BodyProxy& bp) {
    if (bp.body && bp.inWorld) dynamics.removeRigidBody(bp.body.get());
    bp.inWorld = false;
}

// The filter groups let everything through, which leaves the choice of pairs to PairFilter. The
// body must not be in the world already.
void PhysicsWorldImpl::addToWorld(BodyProxy& bp) {
    dynamics.addRigidBody(bp.body.get(), btBroadphaseProxy::DefaultFilter,
                          btBroadphaseProxy::AllFilter);
    bp.inWorld = true;
}

// Builds the Bullet body or brings an existing one up to date after its parts or settings changed,
// keeping pose and velocity. Parts must have their shapes by now. The body is out of the world
// while it changes, so re-adding it gives a fresh broadphase box and fresh pairs for the new
// shape.
void PhysicsWorldImpl::buildBody(BodyProxy& bp) {
    bp.dirty = false;
    Rigidbody& rb = *bp.rb;
    GameObject& obj = rb.gameObject();
    Vec3 velocity = rb.pendingVelocity_, angular = rb.pendingAngularVelocity_;
    if (bp.body) {
        velocity = toVec(bp.body->getLinearVelocity());
        angular = toVec(bp.body->getAngularVelocity());
        // Keep the physics pose: the object may show an interpolated one.
        Vec3 p;
        Quat q;
        // This must happen before localCom is recomputed below, because the body's present pose is
        // based on the old centre.
        objectPoseFromBody(bp, p, q);
        // A different stamp means the object was moved since the last write, and then its own pose
        // wins.
        if (bp.stamp != placementStamp(obj)) {
            p = obj.position();
            q = obj.rotation();
        }
        bp.currentPosition = p;
        bp.currentRotation = q;
    } else {
        bp.currentPosition = obj.position();
        bp.currentRotation = obj.rotation();
    }
    removeFromWorld(bp);

    // Where the parts sit in the body's frame, and the centre of mass they give.
    Quat inv = glm::conjugate(bp.currentRotation);
    Vec3 weighted(0);
    float totalVolume = 0;
    std::vector<btTransform> local;
    auto relative = [&](ColliderProxy& cp) {
        GameObject& co = cp.collider->gameObject();
        // Taken from the objects, which agree with each other whatever pose they show.
        Quat objInv = glm::conjugate(obj.rotation());
        Vec3 p = objInv * (co.transformPoint(cp.collider->shape().center) - obj.position());
        Quat q = objInv * co.rotation();
        cp.bodyCenter = p;
        return std::pair<Vec3, Quat>(p, q);
    };
    for (ColliderProxy* cp : bp.parts) {
        auto [p, q] = relative(*cp);
        // The centre of mass is the mean of the part centres, weighted by volume. A part of volume
        // 1 at x = 0 and one of volume 3 at x = 4 give x = 3.
        weighted += p * cp->volume;
        totalVolume += cp->volume;
    }
    (void)inv;
    if (rb.automaticCenterOfMass) {
        bp.localCom = totalVolume > 0 ? weighted / totalVolume : Vec3(0);
    } else {
        bp.localCom = finite(rb.centerOfMass) ? rb.centerOfMass : Vec3(0);
    }

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(bp.parts.size()));
    for (std::size_t i = 0; i < bp.parts.size(); ++i) {
        ColliderProxy& cp = *bp.parts[i];
        auto [p, q] = relative(cp);
        // Offsets are taken from the centre of mass, so the two parts of that example sit at -3
        // and +1. This is why the parts need a second pass once localCom is known.
        btTransform t = toBt(p - bp.localCom, q);
        cp.bodyLocal = t;
        cp.childIndex = static_cast<int>(i);
        compound->addChildShape(t, cp.shape.get());
    }
    for (ColliderProxy* cp : bp.triggers) {
        auto [p, q] = relative(*cp);
        cp->bodyLocal = toBt(p - bp.localCom, q);
    }

    float mass = rb.mass;
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::warning(Log::cat("rigid body on \"", obj.path(), "\": mass ", mass,
                              " is not positive, 1 is used"));
        mass = 1;
    }
    // Inertia from the parts' boxes in the body frame, shared by volume.
    btVector3 inertia(0, 0, 0);
    for (std::size_t i = 0; i < bp.parts.size(); ++i) {
        ColliderProxy& cp = *bp.parts[i];
        btVector3 lo, hi;
        cp.shape->getAabb(cp.bodyLocal, lo, hi);
        // With volumes 1 and 3, a mass of 8 splits into 2 and 6.
        float share = totalVolume > 0 ? cp.volume / totalVolume : 1.0f / bp.parts.size();
        float m = mass * share;
        btVector3 d = hi - lo, c = (hi + lo) * 0.5f;
        // Each part counts as a solid box, m(a² + b²)/12, plus m times its squared distance from
        // the axis. A single centred 1 m cube of 12 kg gives 2 on each axis. Only the diagonal is
        // kept, so the body's own axes serve as the principal ones.
        inertia += btVector3(
            m * (d.y() * d.y() + d.z() * d.z()) / 12 + m * (c.y() * c.y() + c.z() * c.z()),
            m * (d.x() * d.x() + d.z() * d.z()) / 12 + m * (c.x() * c.x() + c.z() * c.z()),
            m * (d.x() * d.x() + d.y() * d.y()) / 12 + m * (c.x() * c.x() + c.y() * c.y()));
    }
    // A body without parts ends up here with zero inertia, which Bullet would treat as unable to
    // turn.
    if (inertia.x() <= 0 || inertia.y() <= 0 || inertia.z() <= 0) {
        float i = 0.1f * mass;  // a ball of 1 m across
        inertia =
            btVector3(std::max(inertia.x(), i), std::max(inertia.y(), i), std::max(inertia.z(), i));
    }

    btTransform pose =
        toBt(bp.currentPosition + bp.currentRotation * bp.localCom, bp.currentRotation);
    if (!bp.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        info.m_startWorldTransform = pose;
        bp.body = std::make_unique<btRigidBody>(info);
        bp.body->setUserPointer(&bp.tag);
        bp.previousPosition = bp.currentPosition;
        bp.previousRotation = bp.currentRotation;
    } else {
        // The body is switched to the new compound before the old one is released by the move
        // below.
        bp.body->setCollisionShape(compound.get());
        bp.body->setWorldTransform(pose);
        // Both transforms are set, so that the change of pose is not read as motion.
        bp.body->setInterpolationWorldTransform(pose);
    }
    bp.compound = std::move(compound);
    btRigidBody& body = *bp.body;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.isKinematic) {
        // Zero mass makes Bullet mark the body static, so the flags are set after it to leave it
        // kinematic only.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setMassProps(mass, inertia);
        body.setCollisionFlags(flags);
        // Bodies with wheels are kept awake, as are those that may not sleep.
        bool awake = !bp.wheels.empty() || !rb.sleepAllowed_;
        // Forced, because a plain setActivationState cannot leave DISABLE_DEACTIVATION once it is
        // set.
        body.forceActivationState(awake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.setDeactivationTime(0);
        body.setLinearVelocity(toBt(velocity));
        body.setAngularVelocity(toBt(angular));
    }
    body.updateInertiaTensor();
    body.setDamping(damping(rb.drag), damping(rb.angularDrag));
    // Set before addToWorld, because adding a body gives it the world's gravity unless this flag
    // is present.
    body.setFlags(rb.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    // Sweep fast bodies: a body moving more than half its thinnest size in a step is cast.
    btVector3 lo, hi;
    bp.compound->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 size = hi - lo;
    // Half the thinnest side. If that side is 2 m, thin is 1, sweeping starts above 0.5 m of
    // motion per step and the swept sphere has a radius of 0.8 m, which still fits inside the box.
    float thin = bp.parts.empty() ? 0.0f : std::min({size.x(), size.y(), size.z()}) * 0.5f;
    if (rb.continuousCollision && !rb.isKinematic && thin > 0) {
        body.setCcdMotionThreshold(thin * 0.5f);
        body.setCcdSweptSphereRadius(thin * 0.8f);
    } else {
        // A threshold of zero turns sweeping off.
        body.setCcdMotionThreshold(0);
    }
    addToWorld(bp);
    body.setGravity(rb.useGravity ? dynamics.getGravity() : btVector3(0, 0, 0));
    bp.stamp = placementStamp(obj);
    // Triggers are placed last, since they take their pose from the body that has just been set.
    // Their boxes are refreshed by hand because the world does not do it.
    for (ColliderProxy* cp : bp.triggers) {
        if (cp->object) {
            placeCollider(*cp);
            dynamics.updateSingleAabb(cp->object.get());
        }
    }
}

void PhysicsWorldImpl::attachWheel(WheelCollider& w) {
    // Leaving the old body first keeps a wheel from being listed on two bodies, or twice on one.
    detachWheel(w);
    BodyProxy* bp = nearestBody(w.gameObject());
    if (!bp) {
        Log::warning(Log::cat("wheel collider on \"", w.gameObject().path(),
                              "\" has no rigid body above it and does nothing"));
        return;
    }
    w.body_ = bp->rb;
    bp->wheels.push_back(&w);
    // A sleeping body would not react to its wheels.
    if (bp->body && !bp->rb->isKinematic) bp->body->forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorldImpl::detachWheel(WheelCollider& w) {
    if (w.body_ && w.body_->proxy_) {
        BodyProxy& bp = *w.body_->proxy_;
        eraseValue(bp.wheels, &w);
        // When the last wheel goes, the body may sleep again, provided its own settings allow it.
        if (bp.wheels.empty() && bp.body && bp.rb->sleepAllowed_ && !bp.rb->isKinematic) {
            bp.body->forceActivationState(ACTIVE_TAG);
        }
    }
    w.body_ = nullptr;
    w.grounded_ = false;
}

// Kinematic bodies follow their objects; moved dynamic bodies and static colliders jump.
void PhysicsWorldImpl::followObjects() {
    for (auto& bpp : bodies) {
        BodyProxy& bp = *bpp;
        if (!bp.body) continue;
        GameObject& obj = bp.rb->gameObject();
        std::uint64_t stamp = placementStamp(obj);
        // An equal stamp means nobody but this class has placed the object since the last look.
        if (stamp == bp.stamp) continue;
        bp.stamp = stamp;
        btTransform pose = bodyPoseFromObject(bp);
        if (bp.rb->isKinematic) {
            // The interpolation transform is left at the old pose on purpose: Bullet derives the
            // velocity from the difference, which lets a kinematic body push others.
            bp.body->setWorldTransform(pose);  // the step turns the move into a velocity
        } else {
            bp.body->setWorldTransform(pose);
            // A moved dynamic body is teleported: both transforms and both stored poses take the
            // new place, so neither Bullet nor the drawing blends across the jump.
            bp.body->setInterpolationWorldTransform(pose);
            bp.body->activate(true);
            bp.previousPosition = bp.currentPosition = obj.position();
            bp.previousRotation = bp.currentRotation = obj.rotation();
        }
        bp.currentPosition = obj.position();
        bp.currentRotation = obj.rotation();
    }
    // This comes after the bodies because riding triggers copy the body transforms set above.
    for (auto& cpp : colliders) {
        ColliderProxy& cp = *cpp;
        if (!cp.object) continue;
        if (cp.body) {
            // Done on every step without a stamp check, since the body moves in the simulation
            // before its object shows it.
            placeCollider(cp);
            dynamics.updateSingleAabb(cp.object.get());
            continue;
        }
        if (placementStamp(cp.collider->gameObject()) == cp.stamp) continue;
        placeCollider(cp);
        dynamics.updateSingleAabb(cp.object.get());
    }
}

void PhysicsWorldImpl::writeBackPoses() {
    for (auto& bpp : bodies) {
        BodyProxy& bp = *bpp;
        if (!bp.body) continue;
        // The shift comes before the kinematic test, so both stored poses of a kinematic body are
        // equal after a step.
        bp.previousPosition = bp.currentPosition;
        bp.previousRotation = bp.currentRotation;
        if (bp.rb->isKinematic) continue;
        objectPoseFromBody(bp, bp.currentPosition, bp.currentRotation);
        // Interpolated objects are written in afterLateUpdate instead, from the two poses stored
        // here.
        if (bp.rb->interpolate) continue;
        // A sleeping body whose object has not been touched is already in place, so the write is
        // saved.
        if (!bp.body->isActive() && bp.stamp == placementStamp(bp.rb->gameObject())) continue;
        GameObject& obj = bp.rb->gameObject();
        obj.setPositionAndRotation(bp.currentPosition, bp.currentRotation);
        bp.stamp = placementStamp(obj);
    }
}

// ---- which pairs may touch -------------------------------------------------------------

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* t0 = static_cast<PhysicsTag*>(o0->getUserPointer());
    auto* t1 = static_cast<PhysicsTag*>(o1->getUserPointer());
    if (!t0 || !t1) return false;
    // This also drops two static triggers, so a trigger reports something only when a body is
    // involved on at least one side.
    if (!t0->body && !t1->body) return false;            // two static colliders
    if (t0->body && t0->body == t1->body) return false;  // parts of one body
    bool trigger0 = t0->collider && t0->collider->collider->isTrigger;
    bool trigger1 = t1->collider && t1->collider->collider->isTrigger;
    if (!trigger0 && !trigger1) {
        // Without triggers, a tag that has a collider belongs to a static one with no body, so the
        // first test also guards the body pointer. Kinematic against static or kinematic is
        // dropped, but triggers still notice kinematic bodies.
        bool dyn0 = !t0->collider && t0->body->dynamic();
        bool dyn1 = !t1->collider && t1->body->dynamic();
        if (!dyn0 && !dyn1) return false;  // nothing there can be pushed
    }
    auto layerOf = [](const PhysicsTag* t) {
        // A compound is judged by the layer of the Rigidbody's object, whatever layers its part
        // colliders are on. Triggers and static colliders use the layer of their own object.
        return t->collider ? t->collider->collider->gameObject().layer
                           : t->body->rb->gameObject().layer;
    };
    return Physics::layerCollision(layerOf(t0), layerOf(t1));
}

}  // namespace bd

// Contacts of a step: the manifolds Bullet kept are grouped into pairs of bodies or
// colliders; pairs that are new start (trigger entered, collision started), trigger pairs
// that are gone end (trigger left). Handlers run after the step, from a list, so whatever
// they change cannot disturb the pass over the pairs.
#include <algorithm>

#include "platform/physics/PhysicsWorldImpl.h"

namespace bd {

namespace {

// A collision starts when the surfaces come within this distance and lasts while Bullet
// keeps any point (it drops them beyond its breaking threshold); a trigger overlap starts at
// real overlap and lasts until the surfaces part by this much.
constexpr float kTouchStart = 0.005f;
constexpr float kTouchKeep = 0.02f;
constexpr float kTriggerStart = 0.0f;
constexpr float kTriggerKeep = 0.005f;

void addUnique(std::vector<Collider*>& v, Collider* c) {
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
}

PairKey keyOf(const void* a, const void* b, bool trigger) {
    return a < b ? PairKey{a, b, trigger} : PairKey{b, a, trigger};
}

}  // namespace

Collider* PhysicsWorldImpl::colliderOf(const btCollisionObject* obj, int index) const {
    auto* tag = static_cast<PhysicsTag*>(obj->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider->collider;
    if (!tag->body || tag->body->parts.empty()) return nullptr;
    const auto& parts = tag->body->parts;
    if (index < 0 || index >= static_cast<int>(parts.size())) index = 0;
    return parts[index]->collider;
}

void PhysicsWorldImpl::collectContacts() {
    for (ContactPair& p : pairs) {
        p.seen = false;
        p.fresh = false;
        p.partsA.clear();
        p.partsB.clear();
    }
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
        const int count = man->getNumContacts();
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = man->getContactPoint(j);
            Collider* c0 = colliderOf(man->getBody0(), pt.m_index0);
            Collider* c1 = colliderOf(man->getBody1(), pt.m_index1);
            if (!c0 || !c1 || !c0->proxy_ || !c1->proxy_) continue;
            const void* e0 = c0->proxy_->entity();
            const void* e1 = c1->proxy_->entity();
            if (e0 == e1) continue;
            bool trigger = c0->isTrigger || c1->isTrigger;
            PairKey key = keyOf(e0, e1, trigger);
            auto it = pairIndex.find(key);
            bool known = it != pairIndex.end() && !pairs[it->second].fresh;
            float limit = trigger ? (known ? kTriggerKeep : kTriggerStart)
                                  : (known ? kTouchKeep : kTouchStart);
            if (pt.getDistance() > limit) continue;
            if (it == pairIndex.end()) {
                ContactPair p;
                p.entityA = e0;
                p.entityB = e1;
                p.trigger = trigger;
                p.colliderA = c0;
                p.colliderB = c1;
                p.fresh = true;
                it = pairIndex.emplace(key, pairs.size()).first;
                pairs.push_back(std::move(p));
            }
            ContactPair& p = pairs[it->second];
            p.seen = true;
            bool forward = p.entityA == e0;
            addUnique(forward ? p.partsA : p.partsB, c0);
            addUnique(forward ? p.partsB : p.partsA, c1);
            if (p.fresh && !trigger) {
                Vec3 normal = toVec(pt.m_normalWorldOnB);  // from body 1 towards body 0
                ContactPoint cp;
                // Each side is told the point on the surface it touched.
                Vec3 on0 = toVec(pt.getPositionWorldOnA()), on1 = toVec(pt.getPositionWorldOnB());
                cp.point = forward ? on1 : on0;
                cp.normal = forward ? normal : -normal;
                cp.separation = pt.getDistance();
                p.points.push_back(cp);
                p.pointsOnA.push_back(forward ? on0 : on1);
            }
        }
    }

    // Exits first: a body that leaves one trigger and enters another in the same step is
    // never counted in both.
    std::vector<ContactEvent> events;
    std::vector<ContactPair> kept;
    kept.reserve(pairs.size());
    for (ContactPair& p : pairs) {
        if (!p.seen) {
            if (p.trigger) addPairEvents(p, false, events);
            continue;
        }
        kept.push_back(std::move(p));
    }
    for (ContactPair& p : kept) {
        if (p.fresh) addPairEvents(p, true, events);
        p.points.clear();
        p.pointsOnA.clear();
    }
    keepPairs(std::move(kept));
    deliver(events);
}

void PhysicsWorldImpl::addPairEvents(const ContactPair& p, bool enter,
                                     std::vector<ContactEvent>& out) {
    auto side = [&](Collider* self, Collider* other, bool flip) {
        ContactEvent e;
        e.self = self;
        e.selfBody = self->attachedRigidbody();
        e.other = other;
        if (p.trigger) {
            e.kind = enter ? ContactEvent::Kind::Enter : ContactEvent::Kind::Exit;
        } else {
            e.kind = ContactEvent::Kind::Collide;
            Collision& c = e.collision;
            c.collider = other;
            c.gameObject = &other->gameObject();
            c.rigidbody = other->attachedRigidbody();
            for (std::size_t i = 0; i < p.points.size(); ++i) {
                ContactPoint cp = p.points[i];
                if (flip) {
                    cp.normal = -cp.normal;
                    cp.point = p.pointsOnA[i];
                }
                c.contacts.push_back(cp);
            }
            auto velocityOf = [](Collider* col) {
                Rigidbody* rb = col->attachedRigidbody();
                return rb && rb->proxy_ ? rb->proxy_->preStepVelocity : Vec3(0);
            };
            c.relativeVelocity = velocityOf(other) - velocityOf(self);
        }
        out.push_back(std::move(e));
    };
    side(p.colliderA, p.colliderB, false);
    side(p.colliderB, p.colliderA, true);
}

// Ends the pairs of an entity that goes (all of them), or of a collider that goes: a pair it
// stood for passes to another collider of the same body still touching, or ends.
void PhysicsWorldImpl::endPairsOf(const void* entity, Collider* collider, bool deliverNow) {
    std::vector<ContactEvent> events;
    std::vector<ContactPair> kept;
    bool changed = false;
    for (ContactPair& p : pairs) {
        bool ends = entity && (p.entityA == entity || p.entityB == entity);
        if (!ends && collider) {
            std::erase(p.partsA, collider);
            std::erase(p.partsB, collider);
            if (p.colliderA == collider) {
                if (p.partsA.empty())
                    ends = true;
                else
                    p.colliderA = p.partsA.front();
            }
            if (p.colliderB == collider) {
                if (p.partsB.empty())
                    ends = true;
                else
                    p.colliderB = p.partsB.front();
            }
        }
        if (ends) {
            changed = true;
            if (p.trigger && deliverNow) addPairEvents(p, false, events);
            continue;
        }
        kept.push_back(std::move(p));
    }
    if (!changed) return;
    keepPairs(std::move(kept));
    deliver(events);
}

// Calls the handlers of the receiving collider's object and of its body's object; a
// component or collider destroyed meanwhile is skipped.
void PhysicsWorldImpl::keepPairs(std::vector<ContactPair> kept) {
    pairs = std::move(kept);
    pairIndex.clear();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const ContactPair& p = pairs[i];
        pairIndex.emplace(keyOf(p.entityA, p.entityB, p.trigger), i);
    }
}

void PhysicsWorldImpl::deliver(std::vector<ContactEvent>& events) {
    for (ContactEvent& e : events) {
        Collider* self = e.self.get();
        Collider* other = e.other.get();
        if (!self || !other) continue;
        std::vector<Ref<GameObject>> receivers{&self->gameObject()};
        if (Rigidbody* rb = e.selfBody.get()) {
            if (&rb->gameObject() != &self->gameObject()) receivers.emplace_back(&rb->gameObject());
        }
        for (const Ref<GameObject>& ref : receivers) {
            GameObject* obj = ref.get();
            if (!obj || obj->isDestroyed()) continue;
            std::vector<Ref<Component>> comps;
            for (const auto& c : obj->components()) comps.emplace_back(c.get());
            for (const Ref<Component>& cref : comps) {
                Component* c = cref.get();
                other = e.other.get();
                if (!c || c->isDestroyed() || !other) continue;
                switch (e.kind) {
                    case ContactEvent::Kind::Enter:
                        c->onTriggerEnter(*other);
                        break;
                    case ContactEvent::Kind::Exit:
                        c->onTriggerExit(*other);
                        break;
                    case ContactEvent::Kind::Collide:
                        c->onCollisionEnter(e.collision);
                        break;
                }
            }
        }
    }
}

}  // namespace bd

/*
 * Turns a body's entering or leaving the zone into a named message to another object. Both trigger
 * handlers apply the same conditions: the body must carry the tag, and there must be a target and
 * an operation name, or nothing is sent. checkScene looks at the same wiring in a built scene,
 * using answers to find operations that no component of the target has.
 */
#include "objectives/TriggerRelay.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace bd {

bool TriggerRelay::isTagged(const GameObject& obj, std::string_view tag) {
    // Climbs through the parents because the collider that touches the zone may sit on a child of
    // the tagged object.
    for (const GameObject* o = &obj; o; o = o->parent()) {
        if (o->tag == tag) return true;
    }
    return false;
}

bool TriggerRelay::answers(const GameObject& obj, std::string_view op) {
    for (const auto& c : obj.components()) {
        // A component that is destroyed but still listed does not count. Only the object's own
        // components are asked, not those of its children.
        if (!c->isDestroyed() && c->type().findOp(op)) return true;
    }
    return false;
}

void TriggerRelay::onTriggerEnter(Collider& other) {
    if (!isTagged(other.gameObject(), tag)) return;
    GameObject* t = target.get();
    if (!t || operation.empty()) return;
    t->sendMessage(operation);
}

void TriggerRelay::onTriggerExit(Collider& other) {
    if (!isTagged(other.gameObject(), tag)) return;
    GameObject* t = target.get();
    if (!t || exitOperation.empty()) return;
    t->sendMessage(exitOperation);
}

void TriggerRelay::checkScene(const World& world, const std::string& file,
                              SceneProblems& problems) {
    for (TriggerRelay* relay : world.findObjectsOfType<TriggerRelay>(true)) {
        const std::string where = relay->gameObject().path();
        GameObject* t = relay->target.get();
        // A relay without a target gets this one problem only, since both operation checks need
        // the target.
        if (!t) {
            problems.push_back({file, where, "trigger relay: no target"});
        } else if (relay->operation.empty() || !answers(*t, relay->operation)) {
            problems.push_back({file, where,
                                "trigger relay: nothing on " + t->path() + " answers \"" +
                                    relay->operation + "\""});
        }
        // An empty exit operation is allowed, unlike an empty entry operation. The two are judged
        // separately, so one relay can add two problems.
        if (t && !relay->exitOperation.empty() && !answers(*t, relay->exitOperation)) {
            problems.push_back({file, where,
                                "trigger relay: nothing on " + t->path() + " answers \"" +
                                    relay->exitOperation + "\""});
        }
    }
}

void TriggerRelay::describe(Describe<TriggerRelay>& d) {
    d.field("target", &TriggerRelay::target)
        .field("operation", &TriggerRelay::operation)
        .field("exitOperation", &TriggerRelay::exitOperation)
        .field("tag", &TriggerRelay::tag);
}

}  // namespace bd

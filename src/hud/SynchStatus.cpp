/*
 * Passes one member's own switch on to its group. A member without a preset master looks for one
 * among its ancestors in awake; when its object is switched, onEnable or onDisable records the new
 * status and updateStatusAll hands it to the members with the same index in the master's list.
 */
#include "hud/SynchStatus.h"

#include "platform/core/Log.h"

namespace bd {

void SynchStatus::collectMembers() {
    // The list is gathered once, so a member added later is not in it unless synchAllIsDone is
    // cleared first.
    if (synchAllIsDone) return;
    synchAll.clear();
    for (SynchStatus* s : gameObject().getComponentsInChildren<SynchStatus>(true)) {
        synchAll.push_back(s);
    }
    synchAllIsDone = true;
}

void SynchStatus::awake() {
    if (isMaster) {
        collectMembers();
        return;
    }
    if (masterParent) return;
    for (GameObject* o = gameObject().parent(); o && !masterParent; o = o->parent()) {
        for (SynchStatus* s : o->getComponents<SynchStatus>()) {
            if (s->isMaster && s->isActive) {
                masterParent = s;
                break;
            }
        }
    }
    if (!masterParent) {
        Log::debug(gameObject().name + " : SynchStatus master is missing");
        // Without a master there is no group to tell, so this stops onEnable and onDisable from
        // acting.
        isActive = false;
    }
}

void SynchStatus::onEnable() {
    if (isMaster || !isActive) return;
    if (gameObject().activeSelf() && !status) {
        status = true;
        updateStatusAll();
    }
}

void SynchStatus::onDisable() {
    if (isMaster || !isActive) return;
    // Hiding a parent also disables this object but leaves its activeSelf true; status then stays
    // as it is and the group is not switched.
    if (!gameObject().activeSelf() && status) {
        status = false;
        updateStatusAll();
    }
}

void SynchStatus::updateStatusAll() {
    SynchStatus* master = masterParent.get();
    if (isMaster || !master) return;
    master->collectMembers();
    // A copy: switching members on and off may not change the list under us, but stays safe.
    const std::vector<Ref<SynchStatus>> members = master->synchAll;
    for (const Ref<SynchStatus>& m : members) {
        if (m && m.get() != this && m->index == index && m->status != status) {
            m->setStatus(index, status);
        }
    }
}

// `status` is set before the object switches, so its enable or disable starts no new round.
void SynchStatus::setStatus(int indexToUpdate, bool active) {
    if (isMaster || index != indexToUpdate) return;
    status = active;
    gameObject().setActive(active);
}

void SynchStatus::describe(Describe<SynchStatus>& d) {
    d.field("isActive", &SynchStatus::isActive)
        .field("status", &SynchStatus::status)
        .field("index", &SynchStatus::index)
        .field("masterParent", &SynchStatus::masterParent)
        .field("isMaster", &SynchStatus::isMaster)
        .op("updateStatusAll", &SynchStatus::updateStatusAll);
}

}  // namespace bd

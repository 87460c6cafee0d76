/*
 * Carries out the list in a fixed order: off, on, toggle, then the messages, so targets are
 * messaged after the switching is done. An object in both disableObjs and enableObjs is switched
 * off and then on again.
 */
#include "tools/Actions.h"

namespace bd {

bool Actions::run(const GameObject* self) const {
    bool selfListed = false;
    for (const Ref<GameObject>& obj : disableObjs) {
        if (!obj) continue;
        // With a null self no entry is held back and the result is false.
        if (self && obj.get() == self) {
            selfListed = true;  // the owner deals with its own entry
            continue;
        }
        obj->setActive(false);
    }
    for (const Ref<GameObject>& obj : enableObjs) {
        if (obj) obj->setActive(true);
    }
    for (const Ref<GameObject>& obj : toggleObjs) {
        // The state is read after the earlier passes: an object also in enableObjs was just
        // switched on, so it goes off here. The owner gets no exception in this list.
        if (obj) obj->setActive(!obj->activeSelf());
    }
    if (sendTrigger) {
        for (const Ref<GameObject>& obj : triggerTargets) {
            if (obj) obj->sendMessage("Trigger");
        }
    }
    if (sendMsg && !stringMsg.empty()) {
        for (const Ref<GameObject>& obj : sendMsgTargets) {
            if (obj) obj->sendMessage(stringMsg, MessageArg(argument));
        }
    }
    return selfListed;
}

void Actions::describe(Describe<Actions>& d) {
    d.field("disableObjs", &Actions::disableObjs)
        .field("enableObjs", &Actions::enableObjs)
        .field("toggleObjs", &Actions::toggleObjs)
        .field("sendTrigger", &Actions::sendTrigger)
        .field("triggerTargets", &Actions::triggerTargets)
        .field("sendMsg", &Actions::sendMsg)
        .field("stringMsg", &Actions::stringMsg)
        .field("argument", &Actions::argument)
        .field("sendMsgTargets", &Actions::sendMsgTargets);
}

}  // namespace bd

#pragma once
// An action list: which objects to switch off, on and over, whom to send the "Trigger"
// message and whom a custom named message. Scene components own one and run it when their
// moment comes; each owner treats its own entry in `disableObjs` in its own way.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace bd {

struct Actions {
    std::vector<Ref<GameObject>> disableObjs;
    std::vector<Ref<GameObject>> enableObjs;
    std::vector<Ref<GameObject>> toggleObjs;
    bool sendTrigger = false;
    std::vector<Ref<GameObject>> triggerTargets;
    bool sendMsg = false;
    std::string stringMsg;
    std::string argument;
    std::vector<Ref<GameObject>> sendMsgTargets;

    // Runs the list. `self` is the owner's own entry: it is left out of the deactivation and
    // reported back (true) so the owner can apply its own completion step. Missing entries
    // are skipped.
    bool run(const GameObject* self) const;

    static void describe(Describe<Actions>& d);
};

}  // namespace bd

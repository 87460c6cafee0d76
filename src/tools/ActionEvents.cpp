/*
 * Gates an action list by mode: each entry point compares modeReceiver with its own value and
 * hands over to TriggerAction, which also wants the component enabled before it calls run. Calling
 * run directly passes by these checks and executes the list even in None mode.
 */
#include "tools/ActionEvents.h"

namespace bd {

void ActionEvents::onEnable() {
    if (modeReceiver == Receiver::OnEnable && gameObject().activeInHierarchy() &&
        gameObject().activeSelf() && enabled()) {
        TriggerAction();
    }
}

void ActionEvents::Trigger() {
    if (modeReceiver == Receiver::Trigger) TriggerAction();
}

void ActionEvents::TriggerA() {
    if (modeReceiver == Receiver::TriggerA) TriggerAction();
}

void ActionEvents::TriggerB() {
    if (modeReceiver == Receiver::TriggerB) TriggerAction();
}

void ActionEvents::animTrigger() {
    if (modeReceiver == Receiver::AnimTrigger) TriggerAction();
}

void ActionEvents::TriggerAction() {
    if (enabled() && modeReceiver != Receiver::None) run();
}

// The own object, when listed among the objects to switch off, goes last: after the list has
// finished and its messages have gone out.
void ActionEvents::run() {
    // Being listed overrides the configured flag: with dontDisableThis set, disableOnComplete
    // turns false even if it was true. When not listed, the configured value stands.
    if (actions.run(&gameObject())) disableOnComplete = !dontDisableThis;
    // From here on TriggerAction refuses until something enables the component again.
    if (runOnce) setEnabled(false);
    if (disableOnComplete) gameObject().setActive(false);
}

void ActionEvents::describe(Describe<ActionEvents>& d) {
    d.field("modeReceiver", &ActionEvents::modeReceiver)
        .field("disableOnComplete", &ActionEvents::disableOnComplete)
        .field("dontDisableThis", &ActionEvents::dontDisableThis)
        .field("runOnce", &ActionEvents::runOnce)
        .field("actions", &ActionEvents::actions)
        .op("Trigger", &ActionEvents::Trigger)
        .op("TriggerA", &ActionEvents::TriggerA)
        .op("TriggerB", &ActionEvents::TriggerB)
        .op("animTrigger", &ActionEvents::animTrigger)
        .op("TriggerAction", &ActionEvents::TriggerAction)
        .op("run", &ActionEvents::run);
}

}  // namespace bd

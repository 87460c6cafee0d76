#pragma once
// Runs an action list when a trigger message arrives, when enabled or on an animation event,
// depending on its mode. The "Trigger" message that action lists send starts the lists of
// objects in `Trigger` mode, so lists chain across objects.
#include "platform/core/Component.h"
#include "tools/Actions.h"

namespace bd {

enum class Receiver : int {
    None = 0,
    All = 1,  // only a direct TriggerAction call starts the list
    OnEnable = 2,
    Trigger = 3,
    TriggerA = 4,
    TriggerB = 5,
    AnimTrigger = 6,
};

class ActionEvents : public Component {
public:
    Receiver modeReceiver = Receiver::All;
    bool disableOnComplete = false;
    bool dontDisableThis = false;
    bool runOnce = false;
    Actions actions;

    void Trigger();
    void TriggerA();
    void TriggerB();
    void animTrigger();
    void TriggerAction();
    void run();

    static void describe(Describe<ActionEvents>& d);

protected:
    void onEnable() override;
};

}  // namespace bd

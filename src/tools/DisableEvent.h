#pragma once
// Runs an action list when it is disabled (also when its object is switched off).
#include "platform/core/Component.h"
#include "tools/Actions.h"

namespace bd {

class DisableEvent : public Component {
public:
    bool isActive = true;
    Actions actions;

    static void describe(Describe<DisableEvent>& d);

protected:
    void onDisable() override;
};

}  // namespace bd

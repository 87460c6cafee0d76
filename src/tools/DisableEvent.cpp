#include "tools/DisableEvent.h"

namespace bd {

// The own object's entry in the list is skipped: it is going off already.
void DisableEvent::onDisable() {
    if (isActive) actions.run(&gameObject());
}

void DisableEvent::describe(Describe<DisableEvent>& d) {
    d.field("isActive", &DisableEvent::isActive).field("actions", &DisableEvent::actions);
}

}  // namespace bd

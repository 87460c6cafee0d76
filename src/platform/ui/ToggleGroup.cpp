/*
 * Keeps at most one toggle of a group on by switching off the others when one reports itself on.
 * The registered toggles are weighed in registration order, and empty references among them are
 * skipped.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace bd {

void ToggleGroup::registerToggle(Toggle& t) {
    for (const Ref<Toggle>& r : toggles_)
        if (r.get() == &t) return;
    toggles_.emplace_back(&t);
}

void ToggleGroup::unregisterToggle(Toggle& t) {
    // Also drops entries whose reference is empty, so the list does not gather leftovers.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

void ToggleGroup::notifyToggleOn(Toggle& on) {
    // A copy, because the listeners run below may register or unregister toggles.
    std::vector<Ref<Toggle>> now = toggles_;
    for (const Ref<Toggle>& r : now) {
        Toggle* t = r.get();
        if (!t || t == &on || !t->isOn()) continue;
        // Written directly, not through setIsOn; state and graphic change before this toggle's
        // listeners run, so they see it off.
        t->isOn_ = false;
        t->updateGraphic();
        runAll(t->onValueChangedCalls, MessageArg{0});
        t->onValueChanged.invoke(false);
    }
}

bool ToggleGroup::anyTogglesOn() const {
    return !activeToggles().empty();
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& r : toggles_)
        if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::setAllTogglesOff() {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : activeToggles()) t->setIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::describe(Describe<ToggleGroup>& d) {
    d.field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
        .op("setAllTogglesOff", &ToggleGroup::setAllTogglesOff);
}

}  // namespace bd

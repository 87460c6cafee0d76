#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace bd {

void Toggle::setIsOn(bool on) {
    apply(on, true);
}
void Toggle::setIsOnWithoutNotify(bool on) {
    apply(on, false);
}

void Toggle::apply(bool on, bool notify) {
    ensureRegistered();
    if (on == isOn_) return;
    isOn_ = on;
    if (ToggleGroup* g = group_.get(); g && g->enabled()) {
        // In a group that must keep one toggle on, the last one on cannot be turned off.
        if (isOn_ || (!g->anyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->notifyToggleOn(*this);
        }
    }
    if (isOn_ != on && isOn_) return;  // refused: nothing changed
    updateGraphic();
    if (notify) {
        runAll(onValueChangedCalls, MessageArg{isOn_ ? 1 : 0});
        onValueChanged.invoke(isOn_);
    }
}

void Toggle::setGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get()) old->unregisterToggle(*this);
    group_ = g;
    if (!g) return;
    g->registerToggle(*this);
    // Joining a group that already has a toggle on: this one goes off.
    if (isOn_) {
        for (Toggle* other : g->activeToggles()) {
            if (other != this) {
                isOn_ = false;
                updateGraphic();
                break;
            }
        }
    }
}

void Toggle::ensureRegistered() {
    // A group set by scene data is known only once references are resolved.
    if (ToggleGroup* g = group_.get()) g->registerToggle(*this);
}

void Toggle::awake() {
    ensureRegistered();
    updateGraphic();
}

void Toggle::onEnable() {
    Selectable::onEnable();
    ensureRegistered();
    updateGraphic();
}

void Toggle::onDestroy() {
    if (ToggleGroup* g = group_.get()) g->unregisterToggle(*this);
}

void Toggle::updateGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (!isInteractive()) return;
    setIsOn(!isOn_);
}

void Toggle::describe(Describe<Toggle>& d) {
    d.base<Selectable>()
        .field("isOn", &Toggle::isOn_)
        .field("group", &Toggle::group_)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChangedCalls)
        .op("setIsOn", &Toggle::setIsOn);
}

}  // namespace bd

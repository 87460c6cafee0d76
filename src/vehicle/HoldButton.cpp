#include "vehicle/HoldButton.h"

namespace bd {

void HoldButton::onPointerDown(const PointerEvent&) {
    if (++pointers_ == 1) runAll(onPress);
}

void HoldButton::onPointerUp(const PointerEvent&) {
    if (pointers_ == 0) return;
    if (--pointers_ == 0) runAll(onRelease);
}

// A control hidden while held (another control type chosen, a window opened) lets go, so
// nothing stays pressed with no finger on it.
void HoldButton::onDisable() {
    if (pointers_ > 0) {
        pointers_ = 0;
        runAll(onRelease);
    }
}

void HoldButton::describe(Describe<HoldButton>& d) {
    d.field("onPress", &HoldButton::onPress).field("onRelease", &HoldButton::onRelease);
}

}  // namespace bd

#include "vehicle/SteerButton.h"

#include "vehicle/InputManager.h"

namespace bd {

void SteerButton::hold(bool down) {
    InputManager* in = InputManager::ins;
    if (!in) return;
    if (direction < 0) {
        down ? in->OnLeftButtonDown() : in->OnLeftButtonUp();
    } else {
        down ? in->OnRightButtonDown() : in->OnRightButtonUp();
    }
}

void SteerButton::onPointerDown(const PointerEvent&) {
    if (++pointers_ == 1) hold(true);
}

void SteerButton::onPointerUp(const PointerEvent&) {
    if (pointers_ > 0 && --pointers_ == 0) hold(false);
}

// Hidden while held (the control type changed, a window opened): the button lets go.
void SteerButton::onDisable() {
    if (pointers_ > 0) {
        pointers_ = 0;
        hold(false);
    }
}

void SteerButton::describe(Describe<SteerButton>& d) {
    d.field("direction", &SteerButton::direction);
}

}  // namespace bd

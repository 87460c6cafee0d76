/*
 * Polls the input each frame and turns a fresh press into one run of the action list, which may
 * end with the own object switched off. Keys are tested before the mouse, and a key hit ends the
 * frame's work, so a key and a button pressed together run the list once.
 */
#include "tools/KeyListener.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace bd {

namespace {
// The input layer numbers mouse buttons 0 left, 1 right, 2 middle.
constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kMiddle = 2;
}  // namespace

void KeyListener::update() {
    if (!isActive) return;
    if (onlyDebugMode && !Input::getKey("Delete")) return;
    if (std::any_of(keyPressed.begin(), keyPressed.end(),
                    [](const KeyCode& k) { return Input::getKeyDown(k.name); })) {
        run();
        return;
    }
    if (mousePressed == MouseButton::None) return;
    bool left = Input::getMouseButtonDown(kLeft);
    bool right = Input::getMouseButtonDown(kRight);
    bool middle = Input::getMouseButtonDown(kMiddle);
    // The enum and the input layer number the right and middle buttons differently, so each is
    // matched by name, not by casting.
    if ((anyMouseButton && (left || right || middle)) ||
        (left && mousePressed == MouseButton::LeftMouse) ||
        (right && mousePressed == MouseButton::RightMouse) ||
        (middle && mousePressed == MouseButton::MiddleMouse)) {
        run();
    }
}

void KeyListener::run() {
    // A true result overwrites disableOnComplete, so dontDisableThis then clears even a flag set
    // in the scene data.
    if (actions.run(&gameObject())) disableOnComplete = !dontDisableThis;
    if (disableOnComplete) gameObject().setActive(false);
}

void KeyListener::describe(Describe<KeyListener>& d) {
    d.field("isActive", &KeyListener::isActive)
        .field("onlyDebugMode", &KeyListener::onlyDebugMode)
        .field("keyPressed", &KeyListener::keyPressed)
        .field("mousePressed", &KeyListener::mousePressed)
        .field("anyMouseButton", &KeyListener::anyMouseButton)
        .field("actions", &KeyListener::actions)
        .field("disableOnComplete", &KeyListener::disableOnComplete)
        .field("dontDisableThis", &KeyListener::dontDisableThis)
        .op("run", &KeyListener::run);
}

}  // namespace bd

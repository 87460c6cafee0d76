#include "vehicle/KeyButton.h"

#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace bd {

void KeyButton::update() {
    bool pressed = false;
    for (const std::string& k : keys) pressed = pressed || Input::getKeyDown(k);
    // Gamepad buttons report held; a click is the frame they go down.
    bool padDown = false;
    for (const std::string& b : padButtons) padDown = padDown || Input::getPadButton(0, b);
    pressed = pressed || (padDown && !padWasDown_);
    padWasDown_ = padDown;
    if (!pressed) return;
    if (Button* button = gameObject().getComponent<Button>()) button->click();
}

void KeyButton::describe(Describe<KeyButton>& d) {
    d.field("keys", &KeyButton::keys).field("padButtons", &KeyButton::padButtons);
}

}  // namespace bd

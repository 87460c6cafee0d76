#include "vehicle/KeyButton.h"

#include "menus/MenuNavigator.h"
#include "platform/core/World.h"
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
    // A window open over the view takes the keys: Escape that closes the pause does not
    // open it again, and the pad's B that goes back does not sound the horn.
    if (!pressed || MenuNavigator::holdsKeys()) return;
    GameObject* target = buttonPath.empty() ? &gameObject() : world().find(buttonPath);
    if (Button* button = target ? target->getComponent<Button>() : nullptr) button->click();
}

void KeyButton::describe(Describe<KeyButton>& d) {
    d.field("keys", &KeyButton::keys)
        .field("padButtons", &KeyButton::padButtons)
        .field("buttonPath", &KeyButton::buttonPath);
}

}  // namespace bd

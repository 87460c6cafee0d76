#pragma once
// Keyboard and gamepad shortcuts for an on-screen button: when one of `keys` (or of the
// first gamepad's `padButtons`) goes down, the button is clicked exactly as a finger would
// click it (nothing happens while it is hidden or not interactable, or while a window of the
// screen's navigator is open over it). The button is the one on the same object, or the one
// at `buttonPath` (from the world's roots) when that is set.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace bd {

class KeyButton : public Component {
public:
    std::vector<std::string> keys;
    std::vector<std::string> padButtons;
    std::string buttonPath;

    static void describe(Describe<KeyButton>& d);

protected:
    void update() override;

private:
    bool padWasDown_ = false;
};

}  // namespace bd

#pragma once
// Binds keys or a mouse button to an action list: when one of them goes down, the list runs.
// A listener in debug-only mode listens only while the Delete key is held.
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/KeyCode.h"
#include "tools/Actions.h"

namespace bd {

enum class MouseButton : int {
    None = 0,
    LeftMouse = 1,
    MiddleMouse = 2,
    RightMouse = 3,
};

class KeyListener : public Component {
public:
    bool isActive = true;
    bool onlyDebugMode = false;       // listen only while Delete is held
    std::vector<KeyCode> keyPressed;  // keys that run the list
    MouseButton mousePressed = MouseButton::None;
    bool anyMouseButton = false;  // any button runs the list (needs mousePressed set)
    Actions actions;
    bool disableOnComplete = false;  // switch the own object off after the list
    bool dontDisableThis = false;    // keep the own object on when disableObjs lists it

    // Runs the list; the own object, when it goes off, goes last.
    void run();

    static void describe(Describe<KeyListener>& d);

protected:
    void update() override;
};

}  // namespace bd

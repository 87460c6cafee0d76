#pragma once
// Keyboard and gamepad control of a menu screen. The arrow keys (or the pad's d-pad and left
// stick) move a focus frame to the nearest button in that direction, Enter, Space or the pad's
// A button clicks the focused button, and Escape (or the pad's B or Back button) goes back by
// clicking the first usable button of `backButtons`. While one of `modalPanels` is shown (a
// dialog, the level panel), only its buttons take the focus. Mouse and touch keep working as
// they are; the frame only appears once a key or pad button is used.
#include <set>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bd {

class Button;

class MenuNavigator : public Component {
public:
    std::vector<Ref<GameObject>> modalPanels;  // the last one shown holds the focus
    std::vector<Ref<Button>> backButtons;      // Escape clicks the first usable one
    Ref<Button> firstButton;                   // focused first; else the first usable button
    Ref<GameObject> focusFrame;                // drawn around the focused button

    static MenuNavigator* current;

    Button* focused() const;
    // Moves the focus toward a screen direction ({0, 1} is up); focuses the first button
    // when nothing has the focus yet.
    void moveFocus(Vec2 direction);
    void focus(Button* button);
    void submit();
    void back();
    void moveUp() { moveFocus({0, 1}); }
    void moveDown() { moveFocus({0, -1}); }
    void moveLeft() { moveFocus({-1, 0}); }
    void moveRight() { moveFocus({1, 0}); }

    static void describe(Describe<MenuNavigator>& d);

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    GameObject* scope() const;                // the shown modal panel, or this screen
    std::vector<Button*> candidates() const;  // usable buttons in the scope
    void placeFrame();
    bool padPressed(const std::string& name, bool held);

    Ref<Button> focused_;
    Ref<Button> screenFocus_;  // the last focus outside the modal panels
    std::set<std::string> padHeld_;
};

}  // namespace bd

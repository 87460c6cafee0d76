#pragma once
// Keyboard and gamepad control of a menu screen or of a level's windows. The arrow keys (or
// the pad's d-pad and left stick) move a focus frame to the nearest control in that direction,
// Enter, Space or the pad's A button presses the focused control (a button clicks, a toggle
// flips), Left and Right move a focused slider by a step, and Escape (or the pad's B or Back
// button, or one of `backKeys`) goes back by clicking the first usable button of `backButtons`
// inside what is shown. While one of `modalPanels` is shown (a dialog, the level panel, a
// level window), only its controls take the focus. Mouse and touch keep working as they are;
// the frame only appears once a key or pad button is used.
//
// With `panelsOnly` (a level) the navigator acts only while one of its panels is shown: the
// driving view keeps its keys. While a panel is shown the screen's own shortcuts (`KeyButton`)
// do nothing, so a key that closes a window does not also act on the view behind it.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bd {

class Button;
class Selectable;
class Slider;

class MenuNavigator : public Component {
public:
    std::vector<Ref<GameObject>> modalPanels;  // the last one of the list shown holds the focus
    std::vector<Ref<Button>> backButtons;      // Escape clicks the first usable one shown
    std::vector<std::string> backKeys;         // keys that go back besides Escape
    Ref<Button> firstButton;                   // focused first; else the first usable control
    std::vector<Ref<Button>> firstButtons;     // or the first usable one of these that is shown
    Ref<GameObject> focusFrame;                // drawn around the focused control
    bool panelsOnly = false;                   // act only while a modal panel is shown

    static MenuNavigator* current;

    // True while the current navigator's panel holds the keys: a panel is shown now, or was
    // when the navigator read this frame's keys.
    static bool holdsKeys();

    Button* focused() const;  // the focused control when it is a button
    Selectable* focusedControl() const;
    bool panelShown() const;
    // Moves the focus toward a screen direction ({0, 1} is up); focuses the first control
    // when nothing has the focus yet.
    void moveFocus(Vec2 direction);
    void focus(Selectable* control);
    void submit();
    void back();
    void moveUp() { moveFocus({0, 1}); }
    void moveDown() { moveFocus({0, -1}); }
    void moveLeft() { sideways(-1); }
    void moveRight() { sideways(1); }

    static void describe(Describe<MenuNavigator>& d);

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    GameObject* scope() const;                    // the shown modal panel, or this screen
    std::vector<Selectable*> candidates() const;  // usable controls in the scope
    void sideways(int sign);                      // a focused slider steps, else the focus moves
    static void step(Slider& slider, int sign);
    void placeFrame();
    bool padPressed(const std::string& name, bool held);

    Ref<Selectable> focused_;
    Ref<Selectable> screenFocus_;  // the last focus outside the modal panels
    Ref<GameObject> lastScope_;    // what was shown at the last update
    std::uint64_t heldFrame_ = 0;  // the last frame on which a panel held the keys
    bool heldOnce_ = false;
    std::set<std::string> padHeld_;
};

}  // namespace bd

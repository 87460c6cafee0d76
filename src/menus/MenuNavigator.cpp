#include "menus/MenuNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace bd {

namespace {
constexpr float kStickThreshold = 0.5f;

Vec2 centreOf(const Button* b) {
    if (const RectTransform* rt = b->gameObject().getComponent<RectTransform>()) {
        return rt->screenCenter();
    }
    return {0, 0};
}
}  // namespace

MenuNavigator* MenuNavigator::current = nullptr;

void MenuNavigator::awake() {
    current = this;
    if (focusFrame) focusFrame->setActive(false);
}

void MenuNavigator::onDestroy() {
    if (current == this) current = nullptr;
}

GameObject* MenuNavigator::scope() const {
    for (auto it = modalPanels.rbegin(); it != modalPanels.rend(); ++it) {
        if (*it && (*it)->activeInHierarchy()) return it->get();
    }
    return &gameObject();
}

std::vector<Button*> MenuNavigator::candidates() const {
    std::vector<Button*> out;
    for (Button* b : scope()->getComponentsInChildren<Button>()) {
        if (b->isInteractive()) out.push_back(b);
    }
    return out;
}

Button* MenuNavigator::focused() const {
    Button* b = focused_.get();
    return b && b->isInteractive() ? b : nullptr;
}

void MenuNavigator::focus(Button* button) {
    focused_ = button;
    if (button && scope() == &gameObject()) screenFocus_ = button;
    placeFrame();
}

void MenuNavigator::placeFrame() {
    if (!focusFrame) return;
    Button* b = focused_.get();
    if (!b) {
        focusFrame->setActive(false);
        focusFrame->setParent(&gameObject(), false);
        return;
    }
    if (focusFrame->parent() != &b->gameObject()) {
        focusFrame->setParent(&b->gameObject(), false);
    }
    focusFrame->setSiblingIndex(int(b->gameObject().childCount()) - 1);  // drawn on top
    focusFrame->setActive(true);
}

void MenuNavigator::moveFocus(Vec2 direction) {
    std::vector<Button*> all = candidates();
    if (all.empty()) return focus(nullptr);
    Button* from = focused();
    if (!from || std::find(all.begin(), all.end(), from) == all.end()) {
        Button* first = firstButton.get();
        bool firstUsable = first && std::find(all.begin(), all.end(), first) != all.end();
        return focus(firstUsable ? first : all.front());
    }
    // The nearest button ahead, counting sideways distance double so that the focus goes
    // straight on rather than diagonally.
    Vec2 c = centreOf(from);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : all) {
        if (b == from) continue;
        Vec2 d = centreOf(b) - c;
        float ahead = d.x * direction.x + d.y * direction.y;
        if (ahead <= 1) continue;
        float side = std::fabs(d.x * direction.y - d.y * direction.x);
        float score = ahead + 2 * side;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best) focus(best);
}

void MenuNavigator::submit() {
    Button* b = focused();
    if (!b) return moveFocus({0, 0});
    b->click();
}

void MenuNavigator::back() {
    for (const Ref<Button>& ref : backButtons) {
        Button* b = ref.get();
        if (b && b->isInteractive()) {
            b->click();
            return;
        }
    }
}

bool MenuNavigator::padPressed(const std::string& name, bool held) {
    bool was = padHeld_.count(name) > 0;
    if (held) {
        padHeld_.insert(name);
    } else {
        padHeld_.erase(name);
    }
    return held && !was;
}

void MenuNavigator::update() {
    // The focused button went away (hidden, locked, or a dialog opened over it): the focus
    // goes back to where it was on the screen when a dialog closes, else to the first usable
    // button of what is shown now.
    if (focused_) {
        std::vector<Button*> all = candidates();
        auto usable = [&](Button* b) {
            return b && std::find(all.begin(), all.end(), b) != all.end();
        };
        if (!usable(focused_.get())) {
            if (usable(screenFocus_.get())) {
                focus(screenFocus_.get());
            } else {
                focus(nullptr);
                moveFocus({0, 0});
            }
        }
    }

    // `|` rather than `||`: every pad button's edge tracker has to see every frame.
    Input& in = Input::current();
    auto pad = [&](const char* button) { return padPressed(button, in.padButton(0, button)); };
    float sx = in.padAxis(0, "leftx"), sy = in.padAxis(0, "lefty");  // y points down
    bool up = in.keyDown("Up") | pad("dpup") | padPressed("stickup", sy < -kStickThreshold);
    bool down = in.keyDown("Down") | pad("dpdown") | padPressed("stickdown", sy > kStickThreshold);
    bool left = in.keyDown("Left") | pad("dpleft") | padPressed("stickleft", sx < -kStickThreshold);
    bool right =
        in.keyDown("Right") | pad("dpright") | padPressed("stickright", sx > kStickThreshold);
    bool alt = in.key("Left Alt") || in.key("Right Alt");  // Alt+Enter switches fullscreen
    bool ok = (in.keyDown("Return") && !alt) | in.keyDown("Keypad Enter") | in.keyDown("Space") |
              pad("a") | pad("start");
    bool cancel = in.keyDown("Escape") | pad("b") | pad("back");

    if (up) moveUp();
    if (down) moveDown();
    if (left) moveLeft();
    if (right) moveRight();
    if (ok) submit();
    if (cancel) back();
}

void MenuNavigator::describe(Describe<MenuNavigator>& d) {
    d.field("modalPanels", &MenuNavigator::modalPanels)
        .field("backButtons", &MenuNavigator::backButtons)
        .field("firstButton", &MenuNavigator::firstButton)
        .field("focusFrame", &MenuNavigator::focusFrame)
        .op("moveUp", &MenuNavigator::moveUp)
        .op("moveDown", &MenuNavigator::moveDown)
        .op("moveLeft", &MenuNavigator::moveLeft)
        .op("moveRight", &MenuNavigator::moveRight)
        .op("submit", &MenuNavigator::submit)
        .op("back", &MenuNavigator::back);
}

}  // namespace bd

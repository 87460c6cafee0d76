#include "menus/MenuNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace bd {

namespace {
constexpr float kStickThreshold = 0.5f;
constexpr float kSliderSteps = 15;  // key presses from one end of a slider to the other

Vec2 centreOf(const Selectable* b) {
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

bool MenuNavigator::holdsKeys() {
    const MenuNavigator* n = current;
    if (!n) return false;
    return n->panelShown() || (n->heldOnce_ && n->heldFrame_ == Time::frameCount());
}

bool MenuNavigator::panelShown() const {
    return scope() != &gameObject();
}

GameObject* MenuNavigator::scope() const {
    for (auto it = modalPanels.rbegin(); it != modalPanels.rend(); ++it) {
        if (*it && (*it)->activeInHierarchy()) return it->get();
    }
    return &gameObject();
}

std::vector<Selectable*> MenuNavigator::candidates() const {
    std::vector<Selectable*> out;
    for (Selectable* b : scope()->getComponentsInChildren<Selectable>()) {
        if (b->isInteractive()) out.push_back(b);
    }
    return out;
}

Selectable* MenuNavigator::focusedControl() const {
    Selectable* b = focused_.get();
    return b && b->isInteractive() ? b : nullptr;
}

Button* MenuNavigator::focused() const {
    return dynamic_cast<Button*>(focusedControl());
}

void MenuNavigator::focus(Selectable* button) {
    focused_ = button;
    if (button && scope() == &gameObject()) screenFocus_ = button;
    placeFrame();
}

void MenuNavigator::placeFrame() {
    if (!focusFrame) return;
    Selectable* b = focused_.get();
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
    std::vector<Selectable*> all = candidates();
    if (all.empty()) return focus(nullptr);
    Selectable* from = focusedControl();
    if (!from || std::find(all.begin(), all.end(), from) == all.end()) {
        auto usable = [&](Selectable* b) {
            return b && std::find(all.begin(), all.end(), b) != all.end();
        };
        if (usable(firstButton.get())) return focus(firstButton.get());
        for (const Ref<Button>& b : firstButtons)
            if (usable(b.get())) return focus(b.get());
        return focus(all.front());
    }
    // The nearest control ahead, counting sideways distance double so that the focus goes
    // straight on rather than diagonally; one more than twice as far to the side as ahead is
    // not in that direction at all (Right from "Apply" does not climb to the row above).
    Vec2 c = centreOf(from);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* b : all) {
        if (b == from) continue;
        Vec2 d = centreOf(b) - c;
        float ahead = d.x * direction.x + d.y * direction.y;
        if (ahead <= 1) continue;
        float side = std::fabs(d.x * direction.y - d.y * direction.x);
        if (side > 2 * ahead) continue;
        float score = ahead + 2 * side;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best) focus(best);
}

void MenuNavigator::sideways(int sign) {
    if (auto* slider = dynamic_cast<Slider*>(focusedControl())) return step(*slider, sign);
    moveFocus({float(sign), 0});
}

// A slider moves by a fifteenth of its range (at least 1 for whole numbers), and its
// listeners hear of it as of a drag.
void MenuNavigator::step(Slider& slider, int sign) {
    float d = (slider.maxValue - slider.minValue) / kSliderSteps;
    if (slider.wholeNumbers) d = std::max(1.0f, std::round(d));
    slider.setValue(slider.value() + float(sign) * d);
}

void MenuNavigator::submit() {
    Selectable* c = focusedControl();
    if (!c) return moveFocus({0, 0});
    if (auto* b = dynamic_cast<Button*>(c)) return b->click();
    if (auto* t = dynamic_cast<Toggle*>(c)) t->setIsOn(!t->isOn());
}

// Only a back button inside what is shown counts: Escape never reaches behind a window.
void MenuNavigator::back() {
    GameObject* shown = scope();
    for (const Ref<Button>& ref : backButtons) {
        Button* b = ref.get();
        if (!b || !b->isInteractive()) continue;
        for (GameObject* o = &b->gameObject(); o; o = o->parent()) {
            if (o != shown) continue;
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
    GameObject* shownNow = scope();
    const bool panel = shownNow != &gameObject();
    if (panel) {
        heldFrame_ = Time::frameCount();
        heldOnce_ = true;
    }
    const bool scopeChanged = lastScope_.get() != shownNow;
    lastScope_ = shownNow;

    // The focused control went away (hidden, locked, or a dialog opened over it): the focus
    // goes back to where it was on the screen when a dialog closes, else to the first usable
    // control of what is shown now.
    if (focused_) {
        std::vector<Selectable*> all = candidates();
        auto usable = [&](Selectable* b) {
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
    for (const std::string& k : backKeys) cancel = cancel || in.keyDown(k);

    if (panelsOnly && !panel) {
        if (focused_) focus(nullptr);  // the driving view shows no focus frame
        return;
    }
    if (scopeChanged) {
        // A window has just opened or closed: this frame's keys did that and do not act on
        // what is shown now. A level window, or one opened by a key, shows its focus at once,
        // so Enter answers it.
        bool keyUsed = up || down || left || right || ok || cancel;
        if ((keyUsed || (panelsOnly && panel)) && !focusedControl()) moveFocus({0, 0});
        return;
    }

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
        .field("backKeys", &MenuNavigator::backKeys)
        .field("panelsOnly", &MenuNavigator::panelsOnly)
        .field("firstButton", &MenuNavigator::firstButton)
        .field("firstButtons", &MenuNavigator::firstButtons)
        .field("focusFrame", &MenuNavigator::focusFrame)
        .op("moveUp", &MenuNavigator::moveUp)
        .op("moveDown", &MenuNavigator::moveDown)
        .op("moveLeft", &MenuNavigator::moveLeft)
        .op("moveRight", &MenuNavigator::moveRight)
        .op("submit", &MenuNavigator::submit)
        .op("back", &MenuNavigator::back);
}

}  // namespace bd

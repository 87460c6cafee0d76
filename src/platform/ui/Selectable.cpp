/*
 * Tracks the pointers over and on a control and shows the result as a tint on its graphic. Each
 * pointer handler updates hovered_ or pressed_ first and then calls refreshTint, which picks the
 * colour from the current state.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"

namespace bd {

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

void Selectable::setInteractable(bool on) {
    interactable = on;
    refreshTint();
}

void Selectable::refreshTint() {
    Graphic* g = graphic();
    if (!g) return;
    // The order sets the priority: disabled beats pressed, and pressed beats hovered.
    if (!interactable)
        g->setTint(disabledColor);
    else if (pressed_ > 0)
        g->setTint(pressedColor);
    else if (hovered_)
        g->setTint(highlightedColor);
    else
        g->setTint(normalColor);
}

void Selectable::onDisable() {
    // Cleared so that a control enabled again does not start out looking hovered or held.
    hovered_ = false;
    pressed_ = 0;
    refreshTint();
}

void Selectable::onPointerDown(const PointerEvent&) {
    ++pressed_;
    refreshTint();
}

void Selectable::onPointerUp(const PointerEvent&) {
    // Two fingers count 2, then 1, so the control stays pressed until the last lifts. A release
    // arriving after onDisable finds 0 and must not go negative.
    if (pressed_ > 0) --pressed_;
    refreshTint();
}

void Selectable::onPointerEnter(const PointerEvent&) {
    hovered_ = true;
    refreshTint();
}

void Selectable::onPointerExit(const PointerEvent&) {
    hovered_ = false;
    refreshTint();
}

void Selectable::describe(Describe<Selectable>& d) {
    d.field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("highlightedColor", &Selectable::highlightedColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor)
        .op("setInteractable", &Selectable::setInteractable);
}

}  // namespace bd

#pragma once
// The base of controls (button, slider, toggle): the interactable switch, and the tint of the
// target graphic for normal, hovered, pressed and disabled states.
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace bd {

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // null: the graphic on the same object
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void setInteractable(bool on);
    bool isHovered() const { return hovered_; }
    bool isPressed() const { return pressed_ > 0; }
    // Interactable, and its object active and the component enabled.
    bool isInteractive() const { return interactable && isActiveAndEnabled(); }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerEnter(const PointerEvent& e) override;
    void onPointerExit(const PointerEvent& e) override;

    static void describe(Describe<Selectable>& d);

protected:
    Selectable() = default;
    void onEnable() override { refreshTint(); }
    void onDisable() override;
    void refreshTint();
    Graphic* graphic() const;

private:
    bool hovered_ = false;
    int pressed_ = 0;  // pointers holding it
};

}  // namespace bd

#pragma once
// A clickable control. A click (press and release over the button) runs the calls wired in
// scene data, then the listeners added by code, when the button is interactable.
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiCall.h"
#include "platform/ui/UiEvent.h"

namespace bd {

class Button : public Selectable {
public:
    UiEvent<> onClick;
    std::vector<UiCall> onClickCalls;  // scene data "onClick"

    // Clicks the button as a pointer would (ignored when it is not interactive).
    void click();

    void onPointerClick(const PointerEvent& e) override;

    static void describe(Describe<Button>& d);
};

}  // namespace bd

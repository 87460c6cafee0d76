/*
 * Sends pointer clicks and the "click" operation down one path, so both pass the same
 * isInteractive check.
 */
#include "platform/ui/Button.h"

namespace bd {

void Button::click() {
    if (!isInteractive()) return;
    runAll(onClickCalls);
    onClick.invoke();
}

void Button::onPointerClick(const PointerEvent&) {
    click();
}

void Button::describe(Describe<Button>& d) {
    d.base<Selectable>().field("onClick", &Button::onClickCalls).op("click", &Button::click);
}

}  // namespace bd

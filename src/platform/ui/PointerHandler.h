#pragma once
// What a component implements to receive the pointer events of its own UI rectangle. A press
// goes to the nearest object at or above the topmost pointer target that has a handler; that
// object then gets the drags and the release of the same pointer, and a click when the
// pointer is released still over it. Positions are screen pixels (origin bottom-left, y up).
#include "platform/core/Math.h"

namespace bd {

struct PointerEvent {
    int pointerId = 0;    // -1 the mouse; touches by finger id
    Vec2 position{0, 0};  // screen pixels
    Vec2 delta{0, 0};     // since the previous event of this pointer
    Vec2 pressPosition{0, 0};
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
};

}  // namespace bd

#pragma once
// Where one UI node sits: its rectangle in its own units (origin at its pivot, y up) and the
// transform from those units to screen pixels (origin bottom-left, y up).
#include "platform/core/Math.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiMatrix.h"

namespace bd {

class Canvas;
class GameObject;

struct UiLayout {
    Vec2 rectMin{0, 0};  // own units; y up
    Vec2 rectSize{0, 0};
    UiMatrix toScreen;
    Canvas* canvas = nullptr;  // null: the node is not under a canvas
    float scale = 1;           // the canvas scale factor (screen pixels per canvas unit)

    Vec2 rectMax() const { return rectMin + rectSize; }
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void screenCorners(Vec2 out[4]) const;
    // The axis-aligned box around the corners, in window pixels (top-left origin).
    UiRect windowBounds() const;
    bool containsScreenPoint(Vec2 screen) const;

    // The root layout of a canvas, and a child's layout from its parent's.
    static UiLayout ofCanvas(Canvas& canvas);
    static UiLayout ofChild(const UiLayout& parent, const GameObject& child);
    // Walks up from `obj` to its canvas; a node with no canvas above gets canvas == null.
    static UiLayout of(const GameObject& obj);
};

// The first canvas at or above `obj` that has no canvas above it.
Canvas* rootCanvasOf(const GameObject& obj);

}  // namespace bd

/*
 * Computes where a UI node lies on screen. A layout starts at the root canvas and is carried down
 * one parent at a time, each step placing the child's rectangle in its parent's and multiplying
 * the transforms. Drawing and hit tests then use the finished layout to get corners, window bounds
 * or a point test.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace bd {

void UiLayout::screenCorners(Vec2 out[4]) const {
    Vec2 lo = rectMin;
    Vec2 hi = rectMax();
    out[0] = toScreen.apply({lo.x, lo.y});
    out[1] = toScreen.apply({lo.x, hi.y});
    out[2] = toScreen.apply({hi.x, hi.y});
    out[3] = toScreen.apply({hi.x, lo.y});
}

UiRect UiLayout::windowBounds() const {
    Vec2 c[4];
    screenCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Screen y runs up and window y down, so the upper edge y1 becomes the top: with height 600, y
    // 100..150 gives top 450 and height 50.
    float h = float(Screen::height());
    return UiRect{x0, h - y1, x1 - x0, y1 - y0};
}

bool UiLayout::containsScreenPoint(Vec2 screen) const {
    bool ok = false;
    UiMatrix inv = toScreen.inverse(&ok);
    if (!ok) return false;
    // The point is taken into the node's own units, where the rectangle is upright even if the
    // node is rotated. All four edges count as inside.
    Vec2 p = inv.apply(screen);
    Vec2 hi = rectMax();
    return p.x >= rectMin.x && p.x <= hi.x && p.y >= rectMin.y && p.y <= hi.y;
}

UiLayout UiLayout::ofCanvas(Canvas& canvas) {
    UiLayout l;
    l.canvas = &canvas;
    l.scale = canvas.scaleFactor();
    l.rectMin = {0, 0};
    l.rectSize = canvas.size();
    l.toScreen = UiMatrix::scale({l.scale, l.scale});
    return l;
}

UiLayout UiLayout::ofChild(const UiLayout& parent, const GameObject& child) {
    const RectTransform* rt = child.getComponent<RectTransform>();
    // The object's own position, rotation and scale have no effect here.
    if (!rt) return parent;  // a plain grouping object takes its parent's rectangle
    UiLayout l;
    l.canvas = parent.canvas;
    l.scale = parent.scale;
    // The anchors mark a box in the parent, and sizeDelta is added to its size. In an 800x600
    // parent at 0,0 with both anchors and the pivot at 0.5, sizeDelta 200,100 and anchoredPosition
    // 0,50, the box is the point 400,300, the size 200x100, the pivot lands at 400,350 and rectMin
    // is -100,-50.
    Vec2 boxMin = parent.rectMin + rt->anchorMin * parent.rectSize;
    Vec2 boxMax = parent.rectMin + rt->anchorMax * parent.rectSize;
    Vec2 size = (boxMax - boxMin) + rt->sizeDelta;
    Vec2 pivotPos = boxMin + (boxMax - boxMin) * rt->pivot + rt->anchoredPosition;
    l.rectSize = size;
    l.rectMin = -rt->pivot * size;
    // Only the rotation about the view axis matters on a flat canvas.
    Vec3 x = child.localRotation() * vec3::right;
    float angle = std::atan2(x.y, x.x);
    Vec3 s = child.localScale();
    // Applied right to left: scale, rotate, then move, so the node turns and scales about its
    // pivot.
    UiMatrix local =
        UiMatrix::translate(pivotPos) * UiMatrix::rotate(angle) * UiMatrix::scale({s.x, s.y});
    l.toScreen = parent.toScreen * local;
    return l;
}

Canvas* rootCanvasOf(const GameObject& obj) {
    Canvas* found = nullptr;
    for (const GameObject* o = &obj; o; o = o->parent()) {
        // Overwritten on the way up, so the topmost canvas wins over nested ones.
        if (Canvas* c = o->getComponent<Canvas>()) found = c;
    }
    return found;
}

UiLayout UiLayout::of(const GameObject& obj) {
    Canvas* own = obj.getComponent<Canvas>();
    if (own && rootCanvasOf(obj) == own) return ofCanvas(*own);
    if (!obj.parent()) {
        // Not under a canvas: its rectangle in canvas units, unscaled, at the origin.
        UiLayout l;
        if (const RectTransform* rt = obj.getComponent<RectTransform>()) {
            l.rectSize = rt->sizeDelta;
            l.rectMin = -rt->pivot * rt->sizeDelta;
            l.toScreen = UiMatrix::translate(rt->anchoredPosition);
        }
        return l;
    }
    // A nested canvas also comes here and is placed like any other child.
    return ofChild(of(*obj.parent()), obj);
}

}  // namespace bd

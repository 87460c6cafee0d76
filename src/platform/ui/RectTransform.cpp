/*
 * Answers size and position queries by asking for the node's layout on each call, keeping no copy
 * in the component.
 */
#include "platform/ui/RectTransform.h"

namespace bd {

UiRect RectTransform::rect() const {
    UiLayout l = layout();
    return UiRect{l.rectMin.x, l.rectMin.y, l.rectSize.x, l.rectSize.y};
}

void RectTransform::getWorldCorners(Vec3 out[4]) const {
    Vec2 c[4];
    layout().screenCorners(c);
    for (int i = 0; i < 4; ++i) out[i] = Vec3(c[i].x, c[i].y, 0);
}

Vec2 RectTransform::screenCenter() const {
    UiLayout l = layout();
    return l.toScreen.apply(l.rectMin + l.rectSize * 0.5f);
}

void RectTransform::setSize(Vec2 size) {
    Vec2 current = layout().rectSize;
    // Only the difference is added, so the share that comes from the anchors cancels out: a node
    // 300 wide with a sizeDelta of 100 reaches 350 with a sizeDelta of 150.
    sizeDelta += size - current;
}

Vec2 worldToScreenPoint(const Vec3& world) {
    return {world.x, world.y};
}

void RectTransform::describe(Describe<RectTransform>& d) {
    d.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
}

}  // namespace bd

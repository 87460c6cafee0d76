#pragma once
// A UI node's placement inside its parent's rectangle: anchors (fractions of the parent's
// rectangle), a pivot (fraction of its own), a size relative to the anchor box and the pivot's
// offset from the anchor point, in canvas units. Rotation about z and the x/y scale come from
// the object's own local rotation and scale.
#include "platform/core/Component.h"
#include "platform/ui/UiLayout.h"

namespace bd {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0, 0};

    // Own rectangle in canvas units relative to the pivot (x, y is the bottom-left corner).
    UiRect rect() const;
    Vec2 size() const { return layout().rectSize; }
    UiLayout layout() const { return UiLayout::of(gameObject()); }
    // The four corners in world space, which for the UI is screen pixels (origin bottom-left,
    // y up): bottom-left, top-left, top-right, bottom-right. z is 0.
    void getWorldCorners(Vec3 out[4]) const;
    // The bounding box on screen in window pixels (top-left origin), and its centre in screen
    // pixels (bottom-left origin).
    UiRect windowRect() const { return layout().windowBounds(); }
    Vec2 screenCenter() const;
    // Sets the size along the anchors so that the rectangle has this size.
    void setSize(Vec2 size);

    static void describe(Describe<RectTransform>& d);
};

// The screen point of a world position. The UI's world space is already screen pixels; this
// exists so code that converts UI corners reads the same as code that converts any point.
Vec2 worldToScreenPoint(const Vec3& world);

}  // namespace bd

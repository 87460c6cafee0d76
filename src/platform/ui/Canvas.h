#pragma once
// The root of a UI tree. Its children are laid out in canvas units against a reference
// resolution, and the canvas scales them to the window: the scale blends (in log space) the
// width ratio and the height ratio, so a 1280x720 layout keeps its proportions on any screen.
// In the expand mode the scale is the smaller ratio instead: the whole reference area is on
// screen at every shape, and a wider or taller screen only adds room between the edges.
#include "platform/core/Component.h"
#include "platform/ui/UiEnums.h"

namespace bd {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1280, 720};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;  // 0: follow the width, 1: follow the height
    int sortingOrder = 0;             // higher canvases draw on top

    // Window pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    // The canvas area in canvas units.
    Vec2 size() const;

    static void describe(Describe<Canvas>& d);
};

}  // namespace bd

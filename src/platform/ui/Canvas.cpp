/*
 * Derives one scale from the current screen size and divides the screen by it to get the canvas
 * area. Nothing is cached, so both results follow a resize on the next call.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Screen.h"

namespace bd {

float Canvas::scaleFactor() const {
    float refW = referenceResolution.x > 0 ? referenceResolution.x : 1280.0f;
    float refH = referenceResolution.y > 0 ? referenceResolution.y : 720.0f;
    float logW = std::log2(float(Screen::width()) / refW);
    float logH = std::log2(float(Screen::height()) / refH);
    if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(logW, logH));
    float match = clamp01(matchWidthOrHeight);
    // For a 1280x720 reference, a 2560x720 screen gives logs 1 and 0; a match of 0.5 yields 2^0.5,
    // about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    return {float(Screen::width()) / s, float(Screen::height()) / s};
}

void Canvas::describe(Describe<Canvas>& d) {
    d.field("referenceResolution", &Canvas::referenceResolution)
        .field("screenMatchMode", &Canvas::screenMatchMode)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace bd

#pragma once
// The window's size in pixels, as the UI and input see it. The app sets it when the window
// opens or is resized; tests set it directly. Two pixel frames are in use: "screen" positions
// (what pointer events, touches, the mouse and UI corners report) have their origin at the
// bottom-left with y up; "window" positions (what the draw list and the platform's events
// use) have their origin at the top-left with y down.
#include "platform/core/Math.h"

namespace bd {

class Screen {
public:
    static int width();
    static int height();
    // Sizes below one pixel are raised to one, so layout never divides by zero.
    static void setSize(int width, int height);

    static Vec2 windowToScreen(Vec2 window) { return {window.x, float(height()) - window.y}; }
    static Vec2 screenToWindow(Vec2 screen) { return {screen.x, float(height()) - screen.y}; }
};

}  // namespace bd

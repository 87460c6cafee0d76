#pragma once
// Private to the renderer: what a GL backend knows of the context it draws with. The owner
// (a window or an offscreen context) clears `alive` before the context goes, so a backend
// that outlives it frees nothing and draws nothing instead of calling into a dead context.
#include <functional>
#include <memory>

#include "platform/render/RenderBackend.h"

namespace bd {

struct GlContextState {
    bool alive = true;
    std::function<bool()> makeCurrent;  // true when the context is current afterwards
};

// `offscreenScreen`: the screen is a framebuffer of the backend's own (no window).
std::unique_ptr<RenderBackend> makeGlBackend(std::shared_ptr<GlContextState> context,
                                             bool offscreenScreen);

}  // namespace bd

#pragma once
// Drawing without a window or display: an OpenGL context on Mesa's surfaceless EGL platform
// (the software rasteriser where there is no GPU). Screenshots of headless runs and the
// renderer's picture tests use it. A failure to start is logged and leaves `ok()` false.
#include <memory>
#include <string>

#include "platform/render/RenderBackend.h"

namespace bd {

struct GlContextState;

class OffscreenContext {
public:
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    const std::string& rendererName() const { return renderer_; }

    bool makeCurrent();
    // A backend that draws the screen into a framebuffer of its own; its pixels come back
    // through `RenderWorld::readScreen`. Null when the context could not be made.
    std::unique_ptr<RenderBackend> createBackend();

private:
    void fail(std::string why);

    void* display_ = nullptr;
    void* context_ = nullptr;
    bool ok_ = false;
    std::string error_;
    std::string renderer_;
    std::shared_ptr<GlContextState> state_;
};

}  // namespace bd

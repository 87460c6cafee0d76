#pragma once
// The seam between the renderer and the graphics API. The null backend draws nothing (a
// headless run); the OpenGL one is made by a Window or an OffscreenContext.
#include <memory>

#include "platform/core/Texture.h"

namespace bd {

struct FramePlan;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual bool drawsPixels() const = 0;
    virtual void execute(const FramePlan& plan) = 0;
    // Waits until everything given so far is drawn (for timing; a frame needs no wait).
    virtual void finish() {}
    // The pixels of the last frame drawn to the screen (top row first); false when there are
    // none.
    virtual bool readScreen(Image& out) = 0;
    // While on, a backend that draws into a window draws the screen into a framebuffer of its
    // own instead, so a picture larger than the window can be drawn and read back.
    virtual void setOwnScreen(bool on) { (void)on; }
};

std::unique_ptr<RenderBackend> makeNullBackend();

}  // namespace bd

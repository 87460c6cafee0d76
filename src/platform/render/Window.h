#pragma once
// The game's window: resizable, with a fullscreen switch (the app calls `toggleFullscreen`
// on F11 and Alt+Enter), vsync, and awareness of high-density displays: the window size is in
// the desktop's points, the drawable size in pixels, and drawing uses the pixels. It owns the
// OpenGL context the renderer draws with. It does not read events; the app passes resize
// events on through `onResized`, and the UI's screen size follows the drawable size.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/RenderBackend.h"

namespace bd {

struct GlContextState;

class Window {
public:
    struct Options {
        std::string title = "Bus Driver";
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool vsync = true;
    };

    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False, with the reason logged, when no window or OpenGL 3.3 context can be had.
    bool open(const Options& options);
    void close();
    bool isOpen() const;

    void toggleFullscreen();
    void setFullscreen(bool on);
    bool isFullscreen() const;
    void setVsync(bool on);
    bool vsync() const { return vsync_; }
    void setTitle(const std::string& title);

    int width() const;  // points
    int height() const;
    int drawableWidth() const;  // pixels
    int drawableHeight() const;
    float pixelScale() const;  // pixels per point
    std::uint32_t id() const;  // the platform's window id, to match events with

    // Called by the app when the platform reports a new size.
    void onResized();
    void swapBuffers();
    // A backend that draws into this window; null when the window is not open.
    std::unique_ptr<RenderBackend> createBackend();

private:
    void* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = true;
    std::shared_ptr<GlContextState> state_;
};

}  // namespace bd

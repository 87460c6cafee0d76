/*
 * Opens an SDL window with an OpenGL 3.3 core context and hands out backends that share one
 * context state with it. `open` sets the window and context members only once both exist, and the
 * methods that need them check for null, so calls before `open` or after `close` do nothing or
 * return a neutral value. A size change travels from SDL through `onResized` to `Screen`, in
 * pixels.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/render/GlContext.h"
#include "platform/ui/Screen.h"

namespace bd {

namespace {

SDL_Window* sdl(void* w) {
    return static_cast<SDL_Window*>(w);
}

// The window icon, drawn here: a yellow city bus seen from the side on a blue tile.
std::vector<std::uint32_t> drawIcon(int size) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(size) * size, 0);
    auto rgba = [](int r, int g, int b) {
        return std::uint32_t(r) << 24 | std::uint32_t(g) << 16 | std::uint32_t(b) << 8 | 0xffu;
    };
    // Half-open like the other rectangles here, and clipped to the image so a shape may reach over
    // the edge.
    auto fill = [&](int x0, int y0, int x1, int y1, std::uint32_t c) {
        for (int y = std::max(y0, 0); y < std::min(y1, size); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, size); ++x) px[y * size + x] = c;
    };
    const int u = size / 16;
    fill(0, 0, size, size, rgba(40, 90, 160));
    fill(1 * u, 5 * u, 15 * u, 12 * u, rgba(250, 200, 30));  // body
    for (int i = 0; i < 4; ++i)
        fill((2 + 3 * i) * u, 6 * u, (4 + 3 * i) * u, 8 * u, rgba(170, 220, 250));
    fill(1 * u, 10 * u, 15 * u, 11 * u, rgba(200, 60, 40));  // stripe
    for (int cx : {4 * u, 12 * u}) {                         // wheels
        for (int y = 11 * u; y < 14 * u; ++y)
            for (int x = cx - 2 * u; x < cx + 2 * u; ++x) {
                // The centre lies 12.5 units down and the radius is 1.5 units: at size 32 that is
                // row 25 and 3 pixels.
                int dx = x - cx, dy = y - (12 * u + u / 2);
                if (dx * dx + dy * dy <= (3 * u / 2) * (3 * u / 2) && x >= 0 && x < size &&
                    y < size)
                    px[y * size + x] = rgba(30, 30, 30);
            }
    }
    return px;
}

}  // namespace

Window::Window() = default;

Window::~Window() {
    close();
}

bool Window::open(const Options& options) {
    // Reopening drops the old window first, so a failure below leaves the object closed.
    close();
    // Sharp on high-density displays: the drawable gets every pixel of the monitor.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(Log::cat("window: no video: ", SDL_GetError()));
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!w) {
        Log::error(Log::cat("window: cannot open: ", SDL_GetError()));
        return false;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        Log::error(Log::cat("window: no OpenGL 3.3 core context: ", SDL_GetError()));
        SDL_DestroyWindow(w);
        return false;
    }
    window_ = w;
    context_ = ctx;
    const int iconSize = 32;
    std::vector<std::uint32_t> icon = drawIcon(iconSize);
    // The surface borrows the vector's pixels and SDL copies them for the icon, so both may go
    // afterwards. RGBA8888 is a packed format with red in the top byte, as `rgba` in `drawIcon`
    // builds it.
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
            icon.data(), iconSize, iconSize, 32, iconSize * 4, SDL_PIXELFORMAT_RGBA8888)) {
        SDL_SetWindowIcon(w, s);
        SDL_FreeSurface(s);
    }
    // Has to follow the assignment of `context_`, without which `setVsync` only notes the wish.
    // The context just created is current, and the swap interval applies to that one.
    setVsync(options.vsync);
    state_ = std::make_shared<GlContextState>();
    // Lets a holder of the state make this context current without knowing SDL. It reads the
    // members at call time, so after `close` it answers false, and it skips the switch when the
    // context is current already.
    state_->makeCurrent = [this] {
        if (!window_) return false;
        if (SDL_GL_GetCurrentContext() == context_) return true;
        return SDL_GL_MakeCurrent(sdl(window_), static_cast<SDL_GLContext>(context_)) == 0;
    };
    onResized();
    return true;
}

void Window::close() {
    // Other holders may keep the state longer than the window, so it is marked dead before the
    // context and its GL objects go. The context is deleted before its window; a second call finds
    // only nulls.
    if (state_) state_->alive = false;
    state_.reset();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(sdl(window_));
    context_ = nullptr;
    window_ = nullptr;
}

bool Window::isOpen() const {
    return window_ != nullptr;
}

void Window::toggleFullscreen() {
    setFullscreen(!isFullscreen());
}

void Window::setFullscreen(bool on) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(sdl(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning(Log::cat("window: cannot switch fullscreen: ", SDL_GetError()));
    }
    // Runs after a failed switch too, which just reads the unchanged size again.
    onResized();
}

bool Window::isFullscreen() const {
    // SDL's desktop fullscreen flag contains the plain fullscreen bit, so this test catches both
    // kinds.
    return window_ && (SDL_GetWindowFlags(sdl(window_)) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::setVsync(bool on) {
    // Keeps what was asked for, not what the driver granted, and `vsync()` reports this.
    vsync_ = on;
    if (!context_) return;
    // Adaptive vsync first, then plain; a driver that refuses both just runs free.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on) {
        Log::info(Log::cat("window: vsync unavailable: ", SDL_GetError()));
    }
}

void Window::setTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(sdl(window_), title.c_str());
}

int Window::width() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(sdl(window_), &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(sdl(window_), &w, &h);
    return h;
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(sdl(window_), &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(sdl(window_), &w, &h);
    return h;
}

float Window::pixelScale() const {
    int w = width();
    // A window 1280 points wide with 2560 pixels gives 2; without a window, or at width 0, the
    // scale is 1.
    return w > 0 ? float(drawableWidth()) / float(w) : 1.0f;
}

std::uint32_t Window::id() const {
    return window_ ? SDL_GetWindowID(sdl(window_)) : 0;
}

void Window::onResized() {
    if (!window_) return;
    Screen::setSize(drawableWidth(), drawableHeight());
}

void Window::swapBuffers() {
    if (window_) SDL_GL_SwapWindow(sdl(window_));
}

std::unique_ptr<RenderBackend> Window::createBackend() {
    if (!window_) return nullptr;
    return makeGlBackend(state_, false);
}

}  // namespace bd

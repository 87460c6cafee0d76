/*
 * Starts OpenGL through EGL without a window, in one pass through the constructor: extension
 * check, display, API, config, context, then making it current. A step that cannot go on calls
 * fail() and returns, so ok_ turns true only after the last one, and makeCurrent() and
 * createBackend() refuse until then. Handles are stored as soon as they exist, which lets the
 * destructor release a half-finished start. Backends receive a shared GlContextState whose
 * callback leads back to this object.
 */
#include "platform/render/OffscreenContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/GlContext.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace bd {

OffscreenContext::OffscreenContext() {
    // Client extensions must be there before a platform display can be asked for.
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExt || !std::strstr(clientExt, "EGL_MESA_platform_surfaceless")) {
        fail("EGL has no surfaceless platform");
        return;
    }
    EGLDisplay dpy = EGL_NO_DISPLAY;
    // The entry point belongs to this extension, and libepoxy aborts on a function it cannot
    // resolve, so the check comes before the call.
    if (std::strstr(clientExt, "EGL_EXT_platform_base")) {
        dpy = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (dpy == EGL_NO_DISPLAY) {
        fail("no surfaceless EGL display");
        return;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(dpy, &major, &minor)) {
        fail("EGL does not start");
        return;
    }
    // Stored only once EGL has started, so after an earlier failure the destructor makes no EGL
    // calls.
    display_ = dpy;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        fail("EGL has no desktop OpenGL");
        return;
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_DEPTH_SIZE,
                                    24,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no match, so the count is tested too.
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) {
        // Surfaceless drivers may offer configs without any surface type.
        const EGLint anyAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        if (!eglChooseConfig(dpy, anyAttribs, &config, 1, &count) || count < 1) config = nullptr;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
    if (ctx == EGL_NO_CONTEXT) {
        fail("no OpenGL 3.3 core context");
        return;
    }
    // Kept before the next step, so the destructor destroys the context even if it cannot be made
    // current.
    context_ = ctx;
    if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        fail("the OpenGL context cannot be made current");
        return;
    }
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, which std::string must not be built from.
    renderer_ = name ? name : "";
    ok_ = true;
    state_ = std::make_shared<GlContextState>();
    // Captures this object's address, which holds because the class can be neither copied nor
    // moved.
    state_->makeCurrent = [this] { return makeCurrent(); };
}

OffscreenContext::~OffscreenContext() {
    // The shared state can outlive this object; the flag tells its holders that the callback must
    // no longer be called.
    if (state_) state_->alive = false;
    auto dpy = static_cast<EGLDisplay>(display_);
    if (dpy) {
        // EGL puts off destroying a context that is still current, so it is released first.
        eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_) eglDestroyContext(dpy, static_cast<EGLContext>(context_));
        // The display is not terminated: every surfaceless context of the process shares it,
        // and terminating it would pull the others down too.
    }
}

void OffscreenContext::fail(std::string why) {
    error_ = "offscreen drawing unavailable: " + why;
    Log::error(error_);
}

bool OffscreenContext::makeCurrent() {
    if (!ok_) return false;
    auto ctx = static_cast<EGLContext>(context_);
    // Skips eglMakeCurrent when nothing would change, since that call flushes the current context.
    if (eglGetCurrentContext() == ctx) return true;
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, ctx);
}

std::unique_ptr<RenderBackend> OffscreenContext::createBackend() {
    if (!ok_) return nullptr;
    return makeGlBackend(state_, true);
}

}  // namespace bd

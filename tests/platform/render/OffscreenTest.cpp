// The offscreen context and the window: start-up, a backend that outlives its context,
// PNG output, shaders that a GLES 3.0 driver accepts too.
#include <epoxy/egl.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "RenderFixture.h"
#include "platform/core/Log.h"
#include "platform/render/GlShaders.h"
#include "platform/render/Window.h"
#include "platform/ui/Screen.h"

namespace bd::test {
namespace {

// Keeps what is logged at error level while it lives.
class ErrorLog {
public:
    // The sink holds a pointer to this object, so it must be removed before the object goes, which
    // the destructor does. The text is copied into a string, as a string_view does not own its
    // characters.
    ErrorLog() {
        Log::setSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) lines.emplace_back(text);
        });
    }
    // Sets an empty sink instead of the previous one, so do not nest two of these: the inner one's
    // end would stop the outer one recording.
    ~ErrorLog() { Log::setSink({}); }
    std::vector<std::string> lines;
};

TEST(Offscreen, ARendererThatOutlivesItsContextDrawsNothingAndDoesNotCrash) {
    ASSERT_TRUE(sharedOffscreen()) << "no offscreen OpenGL (surfaceless EGL) context";
    World world;
    RenderWorld& rw = world.service<RenderWorld>();
    {
        // The context dies at the end of this block while rw, which belongs to the outer world,
        // keeps the backend made from it. The frame drawn here shows that the backend worked
        // before that.
        OffscreenContext ctx;
        ASSERT_TRUE(ctx.ok()) << ctx.error();
        rw.setBackend(ctx.createBackend());
        GameObject* cam = world.createObject("Camera");
        cam->addComponent<Camera>();
        rw.drawFrame(64, 64);
        Image img;
        EXPECT_TRUE(rw.readScreen(img));
        EXPECT_EQ(img.width, 64);
    }
    // The same calls with the context gone: drawing must do nothing, and reading back must report
    // failure.
    rw.drawFrame(64, 64);
    Image img;
    EXPECT_FALSE(rw.readScreen(img));
    EXPECT_EQ(rw.lastPlan().views.size(), 1u) << "frames are still planned";
}

TEST(Offscreen, ShadersAlsoCompileForGles3) {
    EGLDisplay dpy =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // Each call needs the one before it to succeed, and || stops at the first failure. The API is
    // bound here because eglCreateContext makes a context for whichever API is current.
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr) ||
        !eglBindAPI(EGL_OPENGL_ES_API)) {
        FAIL() << "no surfaceless EGL with OpenGL ES here";
    }
    const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext es = eglCreateContext(dpy, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attribs);
    // The bound API is state of the thread, so desktop OpenGL is put back at once, before a check
    // can end the test, for contexts created later.
    eglBindAPI(EGL_OPENGL_API);
    ASSERT_NE(es, EGL_NO_CONTEXT) << "no OpenGL ES 3.0 context here";
    // No surface is needed, since the shaders are only compiled and nothing is drawn.
    ASSERT_TRUE(eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, es));
    ErrorLog log;
    for (const GlProgramSource* p :
         {&kLitProgram, &kDepthProgram, &kParticleProgram, &kUiProgram}) {
        unsigned program = compileProgram(*p, true);
        EXPECT_NE(program, 0u) << p->name;
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    // A context that is still current is not really destroyed until it is released, so it is
    // released first.
    eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(dpy, es);
}

TEST(ScreenshotFile, WritesAPngThatReadsBackTheSame) {
    // Width and height differ so that swapping them would show. The 24 bytes run from 0 to 230
    // without repeating, so a byte out of place shows too, alpha included.
    Image img(3, 2);
    for (std::size_t i = 0; i < img.rgba.size(); ++i)
        img.rgba[i] = static_cast<std::uint8_t>(i * 10);
    const std::string path = std::string(BD_BINARY_DIR) + "/render_roundtrip.png";
    ASSERT_TRUE(Screenshot::writePng(path, img));
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, to match the layout of img. The buffer
    // belongs to stb_image and is freed with its own function.
    unsigned char* back = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_TRUE(std::equal(img.rgba.begin(), img.rgba.end(), back));
    stbi_image_free(back);
    std::filesystem::remove(path);
}

TEST(ScreenshotFile, RefusesWhatCannotBeWritten) {
    struct Case {
        Image image;
        std::string path;
        const char* what;
    };
    Image torn(4, 4);
    // A 4 x 4 image needs 64 bytes of RGBA; this one keeps its stated size but has only 10.
    torn.rgba.resize(10);
    std::vector<Case> cases;
    cases.push_back({Image(), std::string(BD_BINARY_DIR) + "/render_empty.png", "an empty image"});
    cases.push_back({torn, std::string(BD_BINARY_DIR) + "/render_torn.png", "too few pixels"});
    cases.push_back({Image(2, 2), std::string(BD_BINARY_DIR) + "/no/such/folder/x.png",
                     "a folder that does not exist"});
    for (const Case& c : cases) {
        // A new log for each case, so the count below is of that case alone: a refusal reports
        // exactly one error and leaves no file behind.
        ErrorLog log;
        EXPECT_FALSE(Screenshot::writePng(c.path, c.image)) << c.what;
        EXPECT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_FALSE(std::filesystem::exists(c.path)) << c.what;
    }
}

TEST(GameWindow, OpensDrawsAndFollowsItsSize) {
    // No display is needed: SDL's offscreen video driver stands in for one.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Window window;
    Window::Options options;
    options.width = 320;
    options.height = 200;
    options.vsync = false;
    ASSERT_TRUE(window.open(options)) << "no window with OpenGL 3.3 here";
    EXPECT_TRUE(window.isOpen());
    EXPECT_EQ(window.width(), 320);
    // At least, not equal: on a high-density display a window has more pixels than its nominal
    // size.
    EXPECT_GE(window.drawableWidth(), 320);
    EXPECT_EQ(Screen::width(), window.drawableWidth()) << "the UI's screen follows the window";
    EXPECT_EQ(Screen::height(), window.drawableHeight());

    World world;
    RenderWorld& rw = world.service<RenderWorld>();
    rw.setBackend(window.createBackend());
    GameObject* cam = world.createObject("Camera");
    auto* c = cam->addComponent<Camera>();
    // With no objects in the world, the clear colour is all that the middle pixel can show.
    c->clearFlags = CameraClear::SolidColor;
    c->clearColor = {1, 0.5f, 0, 1};
    rw.drawFrame(window.drawableWidth(), window.drawableHeight());
    Image img;
    ASSERT_TRUE(rw.readScreen(img));
    expectColor(meanColor(img, img.width / 2, img.height / 2), {1, 0.5f, 0}, 0.02f, "clear colour");
    window.swapBuffers();

    // Compared with the state found here, because the window may have started in either mode.
    const bool wasFullscreen = window.isFullscreen();
    window.toggleFullscreen();
    window.toggleFullscreen();
    EXPECT_EQ(window.isFullscreen(), wasFullscreen) << "two toggles come back";
    // Takes the backend away from the world while the window it was made from still exists.
    rw.setBackend(nullptr);
}

}  // namespace
}  // namespace bd::test

namespace bd::test {
namespace {

constexpr int kWidth = 160, kHeight = 120;

class TargetFaults : public RenderFixture {};

TEST_F(TargetFaults, ATextureTooLargeToDrawIntoIsReportedOnceAndSkipped) {
    camera({0, 0, -5}, {0, 0, 0});
    shape("Box", PrimitiveKind::Box, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    GameObject* o = world.createObject("Mirror");
    auto* mirror = o->addComponent<Camera>();
    // A width of 100,000 is far beyond what OpenGL drivers accept for a texture, so this camera
    // has nothing to draw into.
    mirror->targetTexture = Texture::renderTarget(100000, 4);
    ErrorLog log;
    Image img;
    // Three frames with a single error expected: the fault recurs in each frame but must not fill
    // the log. The last picture is the one checked.
    for (int i = 0; i < 3; ++i) img = frame(kWidth, kHeight);
    EXPECT_EQ(log.lines.size(), 1u);
    // The box's front face is half a unit nearer the camera than its centre, so that point is
    // projected to find the pixel.
    Vec3 s = Camera::main()->worldToScreenPoint({0, 0, -0.5f}, kWidth, kHeight);
    Rgb box = meanColor(img, int(s.x), int(s.y));
    EXPECT_GT(box.r, box.b + 0.15f) << "the screen is still drawn: the red box, not the sky";
}

}  // namespace
}  // namespace bd::test

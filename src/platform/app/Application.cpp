/*
 * Keeps the application's process-wide settings in one static state and passes links to the
 * desktop's opener. Most setters only store a value for others to read: quit() raises a flag, and
 * a screenshot request waits until it is taken. Changes to the cursor or to keeping the screen
 * awake also call the backend hook, which can then read the new values.
 */
#include "platform/app/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/Screen.h"

extern char** environ;

namespace bd {

namespace {
struct AppState {
    bool quit = false;
    bool keepAwake = false;
    bool cursorVisible = true;
    bool cursorLocked = false;
    bool developmentRun = false;
    ScreenshotRequest screenshot;
    double realFrameMs = 0;
    Application::Launcher launcher;
    std::function<void()> backendHook;
};

AppState& state() {
    // Built on first use, so a call made during static initialisation in another source file still
    // finds it ready.
    static AppState s;
    return s;
}

// Call this after storing the new value, since the hook gets no arguments and has to read the
// state.
void changed() {
    if (state().backendHook) state().backendHook();
}

bool spawnOpener(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // posix_spawnp wants non-const pointers. They borrow the strings in `argv`, which must stay
    // alive and unchanged until the spawn returns.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The argument array must end with a null pointer.
    args.push_back(nullptr);
    pid_t pid = 0;
    // The program is looked up on PATH; the result is zero or an error number, not -1 with errno.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // The opener hands the link to the desktop and exits; reap it without blocking the game
    // for long.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}
}  // namespace

bool Application::openUrl(const std::string& url) {
    bool allowed = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 ||
                   url.rfind("market://", 0) == 0;
    // A space, tab or line break anywhere in the link refuses it.
    bool clean = url.find_first_of("\r\n\t ") == std::string::npos && !url.empty();
    if (!allowed || !clean) {
        Log::warning(Log::cat("not opening \"", url, "\": only plain web and store links open"));
        return false;
    }
    std::vector<std::string> argv = {"xdg-open", url};
    // A launcher that has been set replaces the spawn entirely, and its result is taken as success
    // or failure.
    bool ok = state().launcher ? state().launcher(argv) : spawnOpener(argv);
    if (!ok) Log::warning(Log::cat("could not open \"", url, "\""));
    return ok;
}

bool Application::openStorePage(const std::string& androidUrl, const std::string& appleUrl) {
    switch (platform()) {
        case RuntimePlatform::Android:
            return openUrl(androidUrl);
        case RuntimePlatform::IPhone:
        case RuntimePlatform::OSX:
            return openUrl(appleUrl);
        default:
            return false;
    }
}

void Application::setLauncher(Launcher launcher) {
    state().launcher = std::move(launcher);
}

void Application::quit() {
    state().quit = true;
}
bool Application::quitRequested() {
    return state().quit;
}
void Application::resetQuit() {
    state().quit = false;
}

int Application::screenWidth() {
    return Screen::width();
}
int Application::screenHeight() {
    return Screen::height();
}
void Application::setScreenSize(int width, int height) {
    Screen::setSize(width, height);
}

void Application::setKeepScreenAwake(bool awake) {
    state().keepAwake = awake;
    changed();
}
bool Application::keepScreenAwake() {
    return state().keepAwake;
}
void Application::setCursorVisible(bool visible) {
    state().cursorVisible = visible;
    changed();
}
bool Application::cursorVisible() {
    return state().cursorVisible;
}
void Application::setCursorLocked(bool locked) {
    state().cursorLocked = locked;
    changed();
}
bool Application::cursorLocked() {
    return state().cursorLocked;
}

void Application::captureScreenshot(const std::string& file, int scale) {
    // One slot: a second request before the first is taken replaces it. A scale of 0 or less
    // becomes 1.
    state().screenshot = {file, std::max(scale, 1)};
}
ScreenshotRequest Application::takeScreenshotRequest() {
    ScreenshotRequest r = std::move(state().screenshot);
    // A moved-from string has no guaranteed content, so the slot is reset to make the file name
    // empty, which means no request.
    state().screenshot = {};
    return r;
}

bool Application::developmentRun() {
    return state().developmentRun;
}
void Application::setDevelopmentRun(bool on) {
    state().developmentRun = on;
}

double Application::realFrameMilliseconds() {
    return state().realFrameMs;
}

void Application::setRealFrameMilliseconds(double ms) {
    state().realFrameMs = ms;
}

void Application::setBackendHook(std::function<void()> onChange) {
    state().backendHook = std::move(onChange);
}

}  // namespace bd

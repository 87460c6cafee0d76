#include "tools/DebugTools.h"

#include <charconv>

#include "hud/DisplayMsg.h"
#include "hud/SndPlayer.h"
#include "platform/app/Application.h"
#include "platform/app/UserFolders.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"

namespace bd {

namespace {
// A float in its shortest exact text form ("60", "59.999996").
std::string floatText(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}
}  // namespace

void DebugTools::awake() {
    if (!Application::developmentRun() || !isActive) return;
    Time::setTargetFrameRate(awakeFrameRate);
}

// The scene's cameras join the renderer once they are enabled, so the main camera is looked
// up here, when every object of the scene is in place.
void DebugTools::start() {
    if (!Application::developmentRun() || !isActive) return;
    if (Camera* cam = Camera::main()) {
        cam->transparencySortMode = TransparencySortMode::Orthographic;
    }
}

// The keys are answered after the frame's other updates, so what the console shows on the
// message lines is not written over in the same frame by another shortcut on the same key
// (the dashboard's map on M).
void DebugTools::lateUpdate() {
    if (!Application::developmentRun()) return;
    if (!isActive) {
        setEnabled(false);
        return;
    }
    if (Input::getKeyDown("F1")) Application::quit();
    if (Input::getKeyDown("F7")) SceneManager::loadScene(0);
    if (restart5Touchs && Input::touchCount() > 4) SceneManager::loadScene(0);
    if (useTabCursor && Input::getKeyDown("Tab")) {
        const bool lock = !Application::cursorLocked();
        Application::setCursorLocked(lock);
        Application::setCursorVisible(!lock);
        Log::debug(lock ? "Cursor = Locked" : "Cursor = None");
    }
    if (!Input::getKey("Delete")) return;
    if (Input::getKeyDown("M")) stepFrameRate();
    if (Input::getKeyDown("N")) showFrameRate();
    if (Input::getKeyDown("Return")) saveScreenshot();
    if (Input::getKeyDown("Insert")) ClearConsole();
}

int DebugTools::nextFrameRate(int rate) {
    switch (rate) {
        case 60:
            return 120;
        case 120:
            return -1;
        case -1:
            return 15;
        case 15:
            return 30;
        case 30:
            return 60;
        default:
            return rate;
    }
}

void DebugTools::stepFrameRate() {
    const int rate = nextFrameRate(Time::targetFrameRate());
    Time::setTargetFrameRate(rate);
    SndPlayer::playClick();
    const std::string msg = "FPS = " + std::to_string(rate);
    DisplayMsg::showAll(msg, 5);
    Log::debug(msg);
}

// The real length of the last frame: a paused game still shows how fast it draws.
void DebugTools::showFrameRate() {
    const float frame = Time::unscaledDeltaTime();
    const std::string msg = "Current FPS = " + floatText(frame > 0 ? 1 / frame : 0);
    DisplayMsg::showAll(msg, 0);
    Log::debug(msg);
}

std::string DebugTools::screenshotName(const LocalDateTime& at) {
    return "Screenshot_" + at.format("yyyyMMdd-hhmmss-fff") + ".png";
}

void DebugTools::saveScreenshot() {
    const std::string dir = UserFolders::pictures();
    std::string error;
    if (!UserFolders::make(dir, error)) {
        Log::error("screenshot: no pictures folder: " + error);
        return;
    }
    const std::string file = dir + "/" + screenshotName(Application::localNow());
    Application::captureScreenshot(file, superSize);
    Log::debug("Screenshot: " + file);
    SndPlayer::playClick();
}

// This game runs outside the engine's editor, where there is no log console to clear.
void DebugTools::ClearConsole() {}

void DebugTools::describe(Describe<DebugTools>& d) {
    d.field("isActive", &DebugTools::isActive)
        .field("useTabCursor", &DebugTools::useTabCursor)
        .field("restart5Touchs", &DebugTools::restart5Touchs)
        .field("awakeFrameRate", &DebugTools::awakeFrameRate)
        .field("superSize", &DebugTools::superSize);
}

}  // namespace bd

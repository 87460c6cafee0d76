/*
 * Drains SDL's event queue on each poll and splits it in two: input is appended to the caller's
 * list, while quit and resize reports gather in window_ until takeWindowEvents hands them over and
 * clears them. translateSdlEvent does the conversion and keeps no state of its own; poll adds the
 * opening of newly attached controllers and the onWindowEvent call. The constructor starts the SDL
 * subsystems, and if even the event one fails, ready_ stays false and poll does nothing.
 */
#include "platform/input/SdlInputSource.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/ui/Screen.h"

namespace bd {

namespace {
// Mouse positions come in the desktop's points; the screen the UI lays out is the window's
// pixels, which differ on a high-density display.
float pixelsPerPoint(std::uint32_t windowId) {
    // A window 800 points wide that shows 1600 pixels gives 2, so x = 100 becomes 200. An unknown
    // window or a zero width gives 1, which also avoids dividing by zero. The width's ratio serves
    // both axes.
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    int points = 0, h = 0;
    if (w) SDL_GetWindowSize(w, &points, &h);
    return points > 0 ? float(Screen::width()) / float(points) : 1.0f;
}
}  // namespace

// A return leaves out untouched, while a break leads to the push_back at the end, so one SDL event
// yields at most one input event.
void translateSdlEvent(const SDL_Event& ev, std::vector<InputEvent>& out, WindowEvents& window) {
    InputEvent e;
    switch (ev.type) {
        case SDL_QUIT:
            window.quitRequested = true;
            return;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                ev.window.event == SDL_WINDOWEVENT_RESIZED) {
                window.resized = true;
                window.width = ev.window.data1;
                window.height = ev.window.data2;
            } else if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
                window.quitRequested = true;
            }
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (ev.key.repeat) return;  // held keys are a state, not a stream
            e.type = InputEvent::Type::Key;
            e.name = SDL_GetKeyName(ev.key.keysym.sym);
            e.down = ev.type == SDL_KEYDOWN;
            if (e.name.empty()) return;
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;  // the touch itself comes too
            e.type = InputEvent::Type::MouseMove;
            e.position =
                Vec2(float(ev.motion.x), float(ev.motion.y)) * pixelsPerPoint(ev.motion.windowID);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) return;
            e.type = InputEvent::Type::MouseButton;
            int b = ev.button.button;
            // SDL numbers the middle button 2 and the right one 3, so the value is mapped rather
            // than shifted; side buttons become -1 and are dropped.
            e.button = b == SDL_BUTTON_LEFT     ? 0
                       : b == SDL_BUTTON_RIGHT  ? 1
                       : b == SDL_BUTTON_MIDDLE ? 2
                                                : -1;
            if (e.button < 0) return;
            e.down = ev.type == SDL_MOUSEBUTTONDOWN;
            e.position =
                Vec2(float(ev.button.x), float(ev.button.y)) * pixelsPerPoint(ev.button.windowID);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            e.type = InputEvent::Type::Touch;
            e.finger = std::int64_t(ev.tfinger.fingerId);
            e.phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                      : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                : TouchPhase::Moved;
            // SDL gives fractions of the window, so x = 0.25 at a width of 1280 pixels lands on
            // 320 and needs no points-to-pixels factor.
            e.position = {ev.tfinger.x * float(Screen::width()),
                          ev.tfinger.y * float(Screen::height())};
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* n =
                SDL_GameControllerGetStringForButton(SDL_GameControllerButton(ev.cbutton.button));
            if (!n) return;
            e.type = InputEvent::Type::PadButton;
            // This is SDL's instance id, the same one a removal reports, so a pad's events can be
            // matched to its removal.
            e.pad = int(ev.cbutton.which);
            e.name = n;
            e.down = ev.type == SDL_CONTROLLERBUTTONDOWN;
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const char* n =
                SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(ev.caxis.axis));
            if (!n) return;
            e.type = InputEvent::Type::PadAxis;
            e.pad = int(ev.caxis.which);
            e.name = n;
            e.value = float(ev.caxis.value) / 32767.0f;
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            e.type = InputEvent::Type::PadRemoved;
            e.pad = int(ev.cdevice.which);
            break;
        case SDL_SENSORUPDATE: {
            SDL_Sensor* s = SDL_SensorFromInstanceID(ev.sensor.which);
            // A sensor that cannot be looked up is still taken as an accelerometer. Readings
            // arrive in m/s², so 9.80665 becomes 1 g.
            if (s && SDL_SensorGetType(s) != SDL_SENSOR_ACCEL) return;
            e.type = InputEvent::Type::Tilt;
            e.tilt = Vec3(ev.sensor.data[0], ev.sensor.data[1], ev.sensor.data[2]) /
                     float(SDL_STANDARD_GRAVITY);
            break;
        }
        default:
            return;
    }
    out.push_back(std::move(e));
}

SdlInputSource::SdlInputSource() {
    // All three are tried together; if that fails, events alone are tried, so missing pad or
    // sensor support does not stop poll from working.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        // Keyboard and mouse come with the window's video subsystem; the rest is optional.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            Log::error(Log::cat("Input: cannot read the platform's events (", SDL_GetError(), ")"));
            return;
        }
    }
    ready_ = true;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        // SDL sends updates only for sensors that have been opened.
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) SDL_SensorOpen(i);
    }
}

SdlInputSource::~SdlInputSource() {
    if (ready_) SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

void SdlInputSource::poll(World&, std::vector<InputEvent>& out) {
    if (!ready_) return;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        // SDL reports buttons and axes only for opened controllers. Here which is a device index,
        // unlike the instance id in the other pad events.
        if (ev.type == SDL_CONTROLLERDEVICEADDED) {
            SDL_GameControllerOpen(ev.cdevice.which);
            continue;
        }
        // The flags stay set until taken, so a second resize changes neither of them; the
        // SDL_WINDOWEVENT test still lets it through, along with window events that alter nothing.
        // A plain SDL_QUIT calls back only when the flag was not yet set.
        bool wasQuit = window_.quitRequested, wasResized = window_.resized;
        translateSdlEvent(ev, out, window_);
        if (onWindowEvent && (window_.quitRequested != wasQuit || window_.resized != wasResized ||
                              ev.type == SDL_WINDOWEVENT))
            onWindowEvent(window_);
    }
}

// Several resizes between two calls merge into one, with the last size.
WindowEvents SdlInputSource::takeWindowEvents() {
    WindowEvents w = window_;
    window_ = {};
    return w;
}

}  // namespace bd

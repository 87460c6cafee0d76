#pragma once
// Input from the platform's event queue (SDL). It owns the event pump: each frame it drains
// the queue, turns keyboard, mouse, touch, gamepad and accelerometer events into input events,
// and collects the window's own events (quit requested, resized) for the app.
// Only the app includes this header.
#include <functional>
#include <vector>

#include "platform/input/InputSource.h"

union SDL_Event;

namespace bd {

struct WindowEvents {
    bool quitRequested = false;
    bool resized = false;
    int width = 0;
    int height = 0;
};

// Turns one SDL event into input events (none for events input does not use); window events
// land in `window`. Touch positions are scaled from 0..1 to the window's size.
void translateSdlEvent(const SDL_Event& event, std::vector<InputEvent>& out, WindowEvents& window);

class SdlInputSource : public InputSource {
public:
    SdlInputSource();
    ~SdlInputSource() override;

    void poll(World& world, std::vector<InputEvent>& out) override;
    // What the window reported since the last call.
    WindowEvents takeWindowEvents();
    // Called as soon as a window event arrives, when set.
    std::function<void(const WindowEvents&)> onWindowEvent;

private:
    WindowEvents window_;
    bool ready_ = false;
};

}  // namespace bd

#pragma once
// The state of keys, mouse, touches, tilt and gamepads for the current frame, updated once at
// the start of each frame from the input sources, so "went down" is true for exactly one
// frame. The static accessors read the current world's input. Positions are screen pixels
// (origin bottom-left, y up). A named axis follows the keys and the gamepad stick bound to it:
// its keys rise and fall like a keyboard axis (3 units per second, snapping through zero when
// reversed), its stick gives its value at once. "Horizontal" is bound to the left and right
// arrows, A and D and the first gamepad's left stick. "Vertical" is bound to nothing: the bus's
// W / Up and S / Down keys press its pedals, so they must not drive it a second time.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/InputSource.h"

namespace bd {

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class Input : public WorldService {
public:
    // The keys (either of each list held) and the gamepad stick behind a named axis.
    struct AxisBinding {
        std::vector<std::string> positive;
        std::vector<std::string> negative;
        std::string stick;    // gamepad axis name; empty for none
        float stickSign = 1;  // -1 where the stick grows the other way (its y grows down)
    };

    explicit Input(World& world) : world_(world) {}
    int order() const override { return -100; }  // before everything that reads input
    void beginFrame(World& world) override;
    void onSceneCleared(World&) override {}

    void addSource(std::unique_ptr<InputSource> source);
    void clearSources() { sources_.clear(); }
    // Applies events at once (what the sources do each frame); for tools and tests.
    void apply(const std::vector<InputEvent>& events);

    // The current world's input.
    static Input& current();

    static bool getKey(std::string_view name);
    static bool getKeyDown(std::string_view name);
    static bool getKeyUp(std::string_view name);
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vec2 mousePosition();
    static int touchCount();
    static Touch getTouch(int index);  // a default touch for an index out of range
    static float getAxis(std::string_view name);
    static float getAxisRaw(std::string_view name);
    static Vec3 acceleration();
    static bool getPadButton(int pad, std::string_view name);
    static float getPadAxis(int pad, std::string_view name);

    // The same, on this instance.
    bool key(std::string_view name) const;
    bool keyDown(std::string_view name) const;
    bool keyUp(std::string_view name) const;
    bool mouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
    bool mouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
    bool mouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }
    Vec2 mouse() const;
    const std::vector<Touch>& touches() const { return touches_; }
    float axis(std::string_view name) const;
    float axisRaw(std::string_view name) const;
    // Binds (or rebinds) a named axis; it starts at rest.
    void bindAxis(const std::string& name, AxisBinding binding);
    Vec3 tilt() const { return tilt_; }
    bool padButton(int pad, std::string_view name) const;
    float padAxis(int pad, std::string_view name) const;

private:
    void applyOne(const InputEvent& e);
    void touchEvent(std::int64_t finger, TouchPhase phase, Vec2 window, bool fromMouse);
    void updateAxes(float dt);
    const AxisBinding* binding(std::string_view name) const;  // null, and a warning, if none
    float keysValue(const AxisBinding& b) const;
    float stickValue(const AxisBinding& b) const;

    World& world_;
    std::vector<std::unique_ptr<InputSource>> sources_;
    std::set<std::string> held_, down_, up_;  // lower-case key names
    bool mouseHeld_[3] = {false, false, false};
    bool mouseDown_[3] = {false, false, false};
    bool mouseUp_[3] = {false, false, false};
    Vec2 mouseWindow_{0, 0};
    struct Finger {
        std::int64_t sourceId;
        bool fromMouse;
        Touch touch;
    };
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    Vec3 tilt_{0, 0, 0};
    std::map<std::pair<int, std::string>, bool> padButtons_;
    std::map<std::pair<int, std::string>, float> padAxes_;
    std::map<std::string, AxisBinding, std::less<>> axes_{
        {"Horizontal", {{"right", "d"}, {"left", "a"}, "leftx", 1}},
        {"Vertical", {}},
    };
    std::map<std::string, float, std::less<>> smoothed_;  // the keys' part of each axis
};

}  // namespace bd

#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

namespace bd {

namespace {
// Key, pad button and pad axis names are stored and looked up through this, so case never matters
// for them. The cast is needed because tolower is undefined for negative char values.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
constexpr float kSensitivity = 3;  // units per second towards a held key
constexpr float kGravity = 3;      // units per second back to rest
constexpr float kStickDeadZone = 0.19f;

// Moves one axis value a frame's step towards its target. With dt 0.02 the step is 0.06: 0.5 with
// no key held becomes 0.44, while -0.5 with target 1 first snaps to 0 and then becomes 0.06.
float smooth(float value, float target, float dt) {
    if (target != 0) {
        if (value * target < 0) value = 0;  // reversing snaps through zero
        return moveTowards(value, target, kSensitivity * dt);
    }
    return moveTowards(value, 0, kGravity * dt);
}
}  // namespace

// The service is made on the first call, with the default axis bindings and no sources.
Input& Input::current() {
    return World::current().service<Input>();
}

// Takes ownership; a null source is ignored. Sources are polled in the order they were added.
void Input::addSource(std::unique_ptr<InputSource> source) {
    if (source) sources_.push_back(std::move(source));
}

void Input::beginFrame(World& world) {
    down_.clear();
    up_.clear();
    for (int i = 0; i < 3; ++i) mouseDown_[i] = mouseUp_[i] = false;
    // Touches that ended last frame go; the rest hold still until they move.
    std::erase_if(fingers_, [](const Finger& f) {
        // An ended touch stays listed for the rest of its frame so that readers can see the Ended
        // or Canceled phase.
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (Finger& f : fingers_) {
        f.touch.phase = TouchPhase::Stationary;
        // touchEvent adds to the delta, so it has to restart from zero each frame.
        f.touch.deltaPosition = {0, 0};
    }
    std::vector<InputEvent> events;
    for (auto& s : sources_) s->poll(world, events);
    apply(events);
    // Unscaled time keeps the axes moving at the same rate whatever the game's time scale.
    updateAxes(float(world.time().unscaledDeltaTime));
}

void Input::apply(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) applyOne(e);
    // The public list is a copy rebuilt after the whole batch; code that reads touches() while
    // events are being applied still sees the earlier list.
    touches_.clear();
    for (const Finger& f : fingers_) touches_.push_back(f.touch);
}

void Input::applyOne(const InputEvent& e) {
    UiSystem& ui = world_.service<UiSystem>();
    // Real fingers that ended this frame still count, since they stay in the list until the next
    // beginFrame.
    bool realTouches =
        std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.fromMouse; });
    ui.setMouseIsFingerZero(!realTouches);
    switch (e.type) {
        case InputEvent::Type::Key: {
            std::string k = lower(e.name);
            if (e.down) {
                // Only a real change sets an edge: a repeated press of a held key, or a release of
                // one not held, does nothing. A press and release in one batch sets both edges and
                // leaves the key not held.
                if (held_.insert(k).second) down_.insert(k);
            } else if (held_.erase(k)) {
                up_.insert(k);
            }
            break;
        }
        case InputEvent::Type::MouseMove:
            mouseWindow_ = e.position;
            ui.pointerMove(UiSystem::kMousePointer, Screen::windowToScreen(e.position));
            if (mouseHeld_[0]) touchEvent(-1, TouchPhase::Moved, e.position, true);
            break;
        case InputEvent::Type::MouseButton: {
            if (e.button < 0 || e.button > 2) break;
            // A button event carries its own position, so the pointer and any mouse drag are
            // brought there before the press or release is handled.
            if (e.position != mouseWindow_) {
                mouseWindow_ = e.position;
                ui.pointerMove(UiSystem::kMousePointer, Screen::windowToScreen(e.position));
                if (mouseHeld_[0]) touchEvent(-1, TouchPhase::Moved, e.position, true);
            }
            int b = e.button;
            if (e.down == mouseHeld_[b]) break;  // no change
            mouseHeld_[b] = e.down;
            (e.down ? mouseDown_ : mouseUp_)[b] = true;
            // Only button 0 reaches the UI and acts as a finger; the other two just set their
            // flags.
            if (b == 0) {
                Vec2 screen = Screen::windowToScreen(e.position);
                if (e.down)
                    ui.pointerDown(UiSystem::kMousePointer, screen);
                else
                    ui.pointerUp(UiSystem::kMousePointer, screen);
                touchEvent(-1, e.down ? TouchPhase::Began : TouchPhase::Ended, e.position, true);
            }
            break;
        }
        case InputEvent::Type::Touch:
            touchEvent(e.finger, e.phase, e.position, false);
            break;
        case InputEvent::Type::Tilt:
            tilt_ = e.tilt;
            break;
        case InputEvent::Type::PadButton:
            padButtons_[{e.pad, lower(e.name)}] = e.down;
            break;
        case InputEvent::Type::PadAxis:
            padAxes_[{e.pad, lower(e.name)}] = std::clamp(e.value, -1.0f, 1.0f);
            break;
        case InputEvent::Type::PadRemoved:
            // Forgets everything the pad reported; otherwise a button held or a stick tilted at
            // removal would stay so.
            std::erase_if(padButtons_, [&](const auto& kv) { return kv.first.first == e.pad; });
            std::erase_if(padAxes_, [&](const auto& kv) { return kv.first.first == e.pad; });
            break;
    }
}

// Finds the live finger by source id and origin, then starts, moves or ends it. Finished fingers
// are skipped in the search, so a source may reuse an id within the same frame and get a new
// finger.
void Input::touchEvent(std::int64_t sourceId, TouchPhase phase, Vec2 window, bool fromMouse) {
    UiSystem& ui = world_.service<UiSystem>();
    Vec2 screen = Screen::windowToScreen(window);
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
        return f.sourceId == sourceId && f.fromMouse == fromMouse &&
               f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled;
    });
    if (phase == TouchPhase::Began) {
        if (it != fingers_.end()) return;  // already down
        // The mouse stands in for a finger only while no real finger is down.
        if (fromMouse && std::any_of(fingers_.begin(), fingers_.end(),
                                     [](const Finger& f) { return !f.fromMouse; }))
            return;
        // Takes the lowest id not in the list: with 0 and 2 present, the new finger gets 1. A
        // finger that ended this frame still holds its id.
        int id = 0;
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.touch.fingerId == id; }))
            ++id;
        fingers_.push_back({sourceId, fromMouse, Touch{id, screen, {0, 0}, TouchPhase::Began}});
        // Mouse touches are not sent to the UI here or below, because applyOne already reports
        // them as the mouse pointer.
        if (!fromMouse) ui.pointerDown(id, screen);
        return;
    }
    if (it == fingers_.end()) return;  // a move or release of a finger we never saw go down
    Touch& t = it->touch;
    // Must run before the position is overwritten. Several moves in a frame add up: x going 10,
    // 13, 18 gives a delta of 8.
    t.deltaPosition += screen - t.position;
    t.position = screen;
    if (phase == TouchPhase::Moved || phase == TouchPhase::Stationary) {
        // A finger that lands and moves in the same frame keeps Began, so its start isn't missed.
        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        if (!fromMouse) ui.pointerMove(t.fingerId, screen);
    } else {
        // This replaces even Began, so a tap that starts and ends in one batch shows only its
        // final phase.
        t.phase = phase;
        if (!fromMouse) {
            if (phase == TouchPhase::Ended)
                ui.pointerUp(t.fingerId, screen);
            else
                ui.pointerCancel(t.fingerId);
        }
    }
}

void Input::updateAxes(float dt) {
    for (auto& [name, b] : axes_) smoothed_[name] = smooth(smoothed_[name], keysValue(b), dt);
}

bool Input::key(std::string_view name) const {
    return held_.count(lower(name)) > 0;
}
bool Input::keyDown(std::string_view name) const {
    return down_.count(lower(name)) > 0;
}
bool Input::keyUp(std::string_view name) const {
    return up_.count(lower(name)) > 0;
}

// Converted on each call, because the position is stored in window coordinates.
Vec2 Input::mouse() const {
    return Screen::windowToScreen(mouseWindow_);
}

bool Input::padButton(int pad, std::string_view name) const {
    auto it = padButtons_.find({pad, lower(name)});
    return it != padButtons_.end() && it->second;
}

// The clamped value as reported, without the dead zone; 0 for an axis not yet seen.
float Input::padAxis(int pad, std::string_view name) const {
    auto it = padAxes_.find({pad, lower(name)});
    return it == padAxes_.end() ? 0.0f : it->second;
}

// Gives 1, -1 or 0; holding keys on both sides cancels to 0.
float Input::keysValue(const AxisBinding& b) const {
    float v = 0;
    if (std::any_of(b.positive.begin(), b.positive.end(), [&](auto& k) { return key(k); })) v += 1;
    if (std::any_of(b.negative.begin(), b.negative.end(), [&](auto& k) { return key(k); })) v -= 1;
    return v;
}

float Input::stickValue(const AxisBinding& b) const {
    if (b.stick.empty()) return 0;
    // The first gamepad that reports the stick.
    for (const auto& [k, v] : padAxes_) {
        if (k.second == b.stick && std::fabs(v) >= kStickDeadZone) return v * b.stickSign;
    }
    return 0;
}

// Axis names are case-sensitive, unlike key names. The set is shared by all worlds, so an unknown
// name is warned about once per run, not every frame.
const Input::AxisBinding* Input::binding(std::string_view name) const {
    auto it = axes_.find(name);
    if (it != axes_.end()) return &it->second;
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(name)).second)
        Log::warning(Log::cat("Input: no axis named \"", name, "\""));
    return nullptr;
}

float Input::axisRaw(std::string_view name) const {
    const AxisBinding* b = binding(name);
    if (!b) return 0;
    float k = keysValue(*b);
    return k != 0 ? k : stickValue(*b);
}

// A held key shuts the stick out. After release the larger magnitude wins: with the keys' part
// fading from 0.6 and the stick at 0.4, the result follows the fade down to 0.4 and then stays
// with the stick.
float Input::axis(std::string_view name) const {
    const AxisBinding* b = binding(name);
    if (!b) return 0;
    auto it = smoothed_.find(name);
    float keys = it == smoothed_.end() ? 0 : it->second;
    float stick = keysValue(*b) != 0 ? 0 : stickValue(*b);
    return std::fabs(keys) >= std::fabs(stick) ? keys : stick;
}

void Input::bindAxis(const std::string& name, AxisBinding b) {
    for (std::string& k : b.positive) k = lower(k);
    for (std::string& k : b.negative) k = lower(k);
    // stickValue compares this directly with the lower-case names in padAxes_, so "LeftX" would
    // never match without it.
    b.stick = lower(b.stick);
    axes_[name] = std::move(b);
    smoothed_[name] = 0;
}

bool Input::getKey(std::string_view n) {
    return current().key(n);
}
bool Input::getKeyDown(std::string_view n) {
    return current().keyDown(n);
}
bool Input::getKeyUp(std::string_view n) {
    return current().keyUp(n);
}
bool Input::getMouseButton(int b) {
    return current().mouseButton(b);
}
bool Input::getMouseButtonDown(int b) {
    return current().mouseButtonDown(b);
}
bool Input::getMouseButtonUp(int b) {
    return current().mouseButtonUp(b);
}
Vec2 Input::mousePosition() {
    return current().mouse();
}
int Input::touchCount() {
    return int(current().touches().size());
}
// Check touchCount() first: the default touch looks like finger 0 in phase Began.
Touch Input::getTouch(int i) {
    const auto& t = current().touches();
    return i >= 0 && i < int(t.size()) ? t[std::size_t(i)] : Touch{};
}
float Input::getAxis(std::string_view n) {
    return current().axis(n);
}
float Input::getAxisRaw(std::string_view n) {
    return current().axisRaw(n);
}
Vec3 Input::acceleration() {
    return current().tilt();
}
bool Input::getPadButton(int pad, std::string_view n) {
    return current().padButton(pad, n);
}
float Input::getPadAxis(int pad, std::string_view n) {
    return current().padAxis(pad, n);
}

}  // namespace bd

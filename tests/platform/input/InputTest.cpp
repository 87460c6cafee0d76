/*
 * Drives the input service through frames of fixed length and compares what the static Input calls
 * report. Events come from a recorded SDL source, a JSON script, the real SDL queue or a direct
 * apply(), and should lead to the same axes, keys, pointer and touches. A script's times decide on
 * which frame an event lands, so they are tied to the frame length. The UI tests add a button at a
 * known place, and the last ones check the SDL translation itself. Screen size is shared between
 * tests, so a test that changes it puts it back.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInputSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace bd::test {
namespace {

constexpr double kFrame = 0.02;

// Live input as the platform delivers it: SDL events handed over on given frames, through the
// same translation the event pump uses.
class RecordedSdlSource : public InputSource {
public:
    // Keyed by the number of the poll, counted from 0. That equals the frame index as long as the
    // source is added before the first frame and polled once in each.
    std::map<int, std::vector<SDL_Event>> byFrame;
    WindowEvents window;
    void poll(World&, std::vector<InputEvent>& out) override {
        // Indexing the map adds an empty list for a frame without events, so the loop simply does
        // nothing there.
        for (const SDL_Event& e : byFrame[frame_]) translateSdlEvent(e, out, window);
        ++frame_;
    }

private:
    int frame_ = 0;
};

// Builds a key event from a zeroed SDL_Event. The zero matters for key.repeat, since a repeat
// would not count as a new press.
SDL_Event keyEvent(SDL_Keycode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    return e;
}

struct Sample {
    float h, v, hRaw;
    bool rightHeld, rightDown, rightUp, wDown;
};

// Samples right after each frame, while the one-frame flags for down and up still belong to it.
// Entry i of the result is therefore frame i, which the checks by index rely on.
std::vector<Sample> runFrames(World& world, int frames) {
    std::vector<Sample> out;
    for (int i = 0; i < frames; ++i) {
        world.runFrame(kFrame);
        out.push_back({Input::getAxis("Horizontal"), Input::getAxis("Vertical"),
                       Input::getAxisRaw("Horizontal"), Input::getKey("Right"),
                       Input::getKeyDown("Right"), Input::getKeyUp("Right"),
                       Input::getKeyDown("w")});
    }
    return out;
}

TEST(InputTest, AScriptGivesTheSameAxesAndKeysAsLiveInput) {
    // Right held from frame 2 to 20, W tapped on frame 5, Left from 25 to 30 (a reversal).
    std::vector<Sample> live, scripted;
    {
        World world;
        auto src = std::make_unique<RecordedSdlSource>();
        src->byFrame[2] = {keyEvent(SDLK_RIGHT, true)};
        src->byFrame[5] = {keyEvent(SDLK_w, true)};
        src->byFrame[6] = {keyEvent(SDLK_w, false)};
        src->byFrame[20] = {keyEvent(SDLK_RIGHT, false), keyEvent(SDLK_LEFT, true)};
        src->byFrame[30] = {keyEvent(SDLK_LEFT, false)};
        world.service<Input>().addSource(std::move(src));
        live = runFrames(world, 45);
    }
    {
        // A second world, built after the first has gone out of scope, so no held key or axis
        // value carries over from the live run. The script writes the W key once as "w" and once
        // as "W": both must name the same key, or the release would miss the press.
        World world;
        std::string error;
        // Frame n (from 0) reads the input due by its game time, (n + 1) * 0.02.
        auto script = ScriptedInput::parse(R"([
            {"at": 0.06, "key": "Right", "state": "down"},
            {"at": 0.12, "key": "w", "state": "down"},
            {"at": 0.14, "key": "W", "state": "up"},
            {"at": 0.42, "key": "Right", "state": "up"},
            {"at": 0.42, "key": "Left", "state": "down"},
            {"at": 0.62, "key": "Left", "state": "up"}])",
                                           "keys.json", error);
        ASSERT_TRUE(script) << error;
        world.service<Input>().addSource(std::move(script));
        scripted = runFrames(world, 45);
    }
    ASSERT_EQ(live.size(), scripted.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(live[i].h, scripted[i].h);
        EXPECT_FLOAT_EQ(live[i].v, scripted[i].v);
        EXPECT_EQ(live[i].rightHeld, scripted[i].rightHeld);
        EXPECT_EQ(live[i].rightDown, scripted[i].rightDown);
        EXPECT_EQ(live[i].rightUp, scripted[i].rightUp);
        EXPECT_EQ(live[i].wDown, scripted[i].wDown);
    }
    // And the shape is a keyboard axis: down for exactly one frame, rising 3 per second,
    // snapping through zero on the reversal, falling back to rest.
    int downs = 0;
    for (const Sample& s : live) downs += s.rightDown;
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(live[2].rightDown);
    // At 3 per second a frame of 0.02 s adds 0.06. Right goes down on frame 2, which already
    // counts, so frame 10 is the ninth step: 9 * 0.06 = 0.54. By frame 19 it would be 1.08, and
    // the axis is held at 1.
    EXPECT_NEAR(live[2].h, 0.06f, 1e-5);
    EXPECT_NEAR(live[10].h, 0.54f, 1e-5);
    EXPECT_FLOAT_EQ(live[19].h, 1.0f);
    EXPECT_FLOAT_EQ(live[20].hRaw, -1.0f);
    // Without the snap the axis would still be near 0.94 here, one step down from 1. Starting
    // again from zero gives -0.06.
    EXPECT_NEAR(live[20].h, -0.06f, 1e-5) << "reversing snaps through zero";
    // Left has pulled the axis to -0.6 by frame 29; fifteen frames after its release it is back at
    // rest.
    EXPECT_FLOAT_EQ(live[44].h, 0.0f);
    EXPECT_TRUE(live[5].wDown);
    EXPECT_EQ(live[5].v, 0.0f) << "W presses the gas pedal; it does not drive the bus again";
}

// With the default bindings just the left and right keys move an axis. W, S, Up, Down and the
// stick pushed up leave "Vertical" at 0 until a game binds it, as the end of the test does.
TEST(InputTest, TheKeysAndTheStickFeedTheirAxes) {
    struct Case {
        const char* key;   // held, or empty
        float leftStickY;  // the first gamepad's left stick, y down
        float horizontal, vertical;
    };
    const Case cases[] = {
        {"D", 0, 1, 0},  {"Right", 0, 1, 0}, {"A", 0, -1, 0},   {"Left", 0, -1, 0}, {"W", 0, 0, 0},
        {"Up", 0, 0, 0}, {"S", 0, 0, 0},     {"Down", 0, 0, 0}, {"", -1.0f, 0, 0},
    };
    for (const Case& c : cases) {
        World world;
        Input& input = world.service<Input>();
        std::vector<InputEvent> events;
        if (*c.key) {
            InputEvent e;
            e.type = InputEvent::Type::Key;
            e.name = c.key;
            e.down = true;
            events.push_back(e);
        }
        InputEvent stick;
        stick.type = InputEvent::Type::PadAxis;
        stick.name = "lefty";
        stick.value = c.leftStickY;
        events.push_back(stick);
        // The events go in directly and no frame is run, so the raw axis is read: it jumps to its
        // target, while the smoothed one needs time to rise.
        input.apply(events);
        EXPECT_EQ(input.axisRaw("Horizontal"), c.horizontal) << c.key;
        EXPECT_EQ(input.axisRaw("Vertical"), c.vertical) << c.key;
    }
    // A game that wants a drive axis binds one.
    World world;
    Input& input = world.service<Input>();
    input.bindAxis("Vertical", {{"W"}, {"S"}, "lefty", -1});
    InputEvent w;
    w.type = InputEvent::Type::Key;
    // Lower case on purpose: it has to match the binding made with "W".
    w.name = "w";
    w.down = true;
    input.apply({w});
    EXPECT_EQ(input.axisRaw("Vertical"), 1.0f);
}

// Each text has one mistake, and the message must begin with the file name and, where an event is
// at fault, its index from 0 and the field. In the time order case the second event is the wrong
// one, hence [1].
TEST(InputTest, BadScriptsAreRefusedWithTheEventAndTheReason) {
    struct Case {
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {"{", "bad.json: byte"},
        {"{}", "bad.json: expected an array of events"},
        {R"([{"at": 1e999, "key": "W", "state": "down"}])", "bad.json: not valid JSON"},
        {R"([{"key": "W", "state": "down"}])", "bad.json: [0].at: expected a time"},
        {R"([{"at": 1, "key": "W", "state": "down"}, {"at": 0.5, "key": "W", "state": "up"}])",
         "bad.json: [1].at: events must be in time order"},
        {R"([{"at": 0, "key": "NoSuchKey", "state": "down"}])", "bad.json: [0].key: unknown key"},
        {R"([{"at": 0, "key": "W", "state": "pressed"}])", "bad.json: [0].state"},
        {R"([{"at": 0, "mouse": 7, "state": "down", "x": 1, "y": 1}])", "bad.json: [0].mouse"},
        {R"([{"at": 0, "mouse": 0, "state": "down", "x": "left", "y": 1}])", "bad.json: [0].x"},
        {R"([{"at": 0, "touch": 0, "phase": "wiggle", "x": 1, "y": 1}])", "bad.json: [0].phase"},
        {R"([{"at": 0, "tilt": [1, 2]}])", "bad.json: [0].tilt: expected 3 numbers"},
        {R"([{"at": 0, "jump": true}])", "bad.json: [0]: expected one of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ScriptedInput::parse(c.text, "bad.json", error));
        // rfind from position 0 finds a match only at the very start, so this is a "starts with"
        // test.
        EXPECT_EQ(error.rfind(c.expect, 0), 0u) << error;
    }
    std::string error;
    EXPECT_FALSE(ScriptedInput::load("/nonexistent/input.json", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

// A 100 by 50 button in the top-right corner of a 1280 by 720 screen. With y up it covers x 1180
// to 1280 and y 670 to 720, so its centre is (1230, 695); in the window's y-down coordinates,
// which scripts use, that is (1230, 25). The size is set first because the corner depends on it.
class InputUiTest : public ::testing::Test {
protected:
    InputUiTest() {
        Screen::setSize(1280, 720);
        GameObject* canvas = world.createObject("Canvas");
        canvas->addComponent<Canvas>();
        GameObject* b = world.createObject("Button", canvas);
        auto* rt = b->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {1, 1};  // top-right corner
        rt->pivot = {1, 1};
        rt->sizeDelta = {100, 50};
        b->addComponent<UiImage>();
        button = b->addComponent<Button>();
        button->onClick.addListener([this] { ++clicks; });
    }
    void script(const char* text) {
        std::string error;
        auto s = ScriptedInput::parse(text, "test.json", error);
        // A failed ASSERT leaves just this helper, not the test that called it, and it compiles
        // only in a function returning void.
        ASSERT_TRUE(s) << error;
        world.service<Input>().addSource(std::move(s));
    }
    World world;
    Button* button = nullptr;
    int clicks = 0;
};

// The click at 0.04 is due on the second frame: the button goes down there and up on the third,
// and onClick fires on the release. The click on the missing node is due at 0.1, inside the five
// frames run at the end.
TEST_F(InputUiTest, AScriptedClickPressesTheNodeForOneFrame) {
    script(R"([{"at": 0.04, "click": "Canvas/Button"}, {"at": 0.1, "click": "Canvas/Missing"}])");
    world.runFrame(kFrame);
    EXPECT_FALSE(Input::getMouseButton(0));
    world.runFrame(kFrame);
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(1230, 695));  // centre of the button, y up
    EXPECT_TRUE(world.service<UiSystem>().isPointerOverUi());
    EXPECT_EQ(clicks, 0);
    world.runFrame(kFrame);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_EQ(clicks, 1);
    for (int i = 0; i < 5; ++i) world.runFrame(kFrame);  // the missing node is skipped
    EXPECT_EQ(clicks, 1);
}

// Frame by frame: the finger begins, moves, rests on the third frame because no event is due at
// 0.06, ends, and is gone on the fifth. The mouse then plays a finger for three frames. The finger
// works at the bottom left, away from the button, so the single click comes from the mouse.
TEST_F(InputUiTest, TouchesHaveFrameByFramePhasesAndTheMouseStandsInForAFinger) {
    script(R"([
        {"at": 0.02, "touch": 5, "phase": "began", "x": 100, "y": 700},
        {"at": 0.04, "touch": 5, "phase": "moved", "x": 110, "y": 690},
        {"at": 0.08, "touch": 5, "phase": "ended", "x": 110, "y": 690},
        {"at": 0.12, "mouse": 0, "state": "down", "x": 1230, "y": 25},
        {"at": 0.14, "move": [1240, 30]},
        {"at": 0.16, "mouse": 0, "state": "up", "x": 1240, "y": 30},
        {"at": 0.16, "tilt": [0.6, 0, -0.8]}])");
    std::vector<TouchPhase> phases;
    std::vector<Vec2> deltas;
    for (int i = 0; i < 9; ++i) {
        world.runFrame(kFrame);
        if (Input::touchCount() == 1) {
            phases.push_back(Input::getTouch(0).phase);
            deltas.push_back(Input::getTouch(0).deltaPosition);
            // The script calls the finger 5, yet the game sees 0: ids are given out afresh, and
            // the mouse gets 0 too once the finger has gone.
            EXPECT_EQ(Input::getTouch(0).fingerId, 0);
        } else {
            EXPECT_EQ(Input::touchCount(), 0);
            // No scripted touch is cancelled, so this phase can mark a frame without touches.
            phases.push_back(TouchPhase::Canceled);  // none
            deltas.push_back({0, 0});
        }
    }
    using P = TouchPhase;
    EXPECT_EQ(phases, (std::vector<P>{P::Began, P::Moved, P::Stationary, P::Ended, P::Canceled,
                                      P::Began, P::Moved, P::Ended, P::Canceled}));
    EXPECT_EQ(deltas[1], Vec2(10, 10));  // y up: moving up the window is positive
    EXPECT_EQ(clicks, 1) << "the mouse clicked the button";
    EXPECT_EQ(Input::acceleration(), Vec3(0.6f, 0, -0.8f));
}

// Resize and quit go to WindowEvents and leave the input list empty. SDL gives finger positions as
// fractions of the window: 0.5 of 800 is 400 and 0.25 of 600 is 150, with y still down. The 1024
// by 768 of the resize is merely recorded, or x would be 512.
TEST(SdlInputTest, WindowEventsReachTheAppAndTouchesAreScaledToTheWindow) {
    Screen::setSize(800, 600);
    std::vector<InputEvent> out;
    WindowEvents w;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 1024;
    e.window.data2 = 768;
    translateSdlEvent(e, out, w);
    e = SDL_Event{};
    e.type = SDL_QUIT;
    translateSdlEvent(e, out, w);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(w.resized);
    EXPECT_EQ(w.width, 1024);
    EXPECT_TRUE(w.quitRequested);

    e = SDL_Event{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    translateSdlEvent(e, out, w);
    e = keyEvent(SDLK_SPACE, true);
    e.key.repeat = 1;  // held-key repeats are not new presses
    translateSdlEvent(e, out, w);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEvent::Type::Touch);
    EXPECT_EQ(out[0].finger, 77);
    EXPECT_EQ(out[0].position, Vec2(400, 150));
    Screen::setSize(1280, 720);
}

TEST(SdlInputTest, ThePumpReadsQueuedEvents) {
    World world;
    auto src = std::make_unique<SdlInputSource>();
    // The world takes ownership of the source; this plain pointer stays usable while the world
    // keeps it.
    SdlInputSource* pump = src.get();
    world.service<Input>().addSource(std::move(src));
    SDL_Event e = keyEvent(SDLK_ESCAPE, true);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    world.runFrame(kFrame);
    EXPECT_TRUE(Input::getKeyDown("Escape"));
    EXPECT_TRUE(pump->takeWindowEvents().quitRequested);
    // Taking the window events also clears them, so one quit is reported once.
    EXPECT_FALSE(pump->takeWindowEvents().quitRequested);
}

}  // namespace
}  // namespace bd::test

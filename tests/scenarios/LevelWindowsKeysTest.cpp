// The level's windows answer the keyboard and the gamepad in the real city: Escape, P or the
// pad's Start open the pause and Escape, P or B close it; the arrows and Enter walk through the
// pause into the settings, where Right moves the focused slider and Escape cancels; Enter
// answers the message dialog and the failed window.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "hud/AutomotiveGUI.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/store/SaveStore.h"
#include "scenarios/ScenarioRun.h"
#include "vehicle/WheelDrive.h"

namespace bd::scenario {
namespace {

// One key press in a script: down at `at` seconds after the level runs, up a tenth later.
struct Press {
    double at;
    std::string key;
};

// The gamepad's buttons at given times after the level runs (scripts carry no pad events).
class PadPresses : public InputSource {
public:
    PadPresses(double start, std::vector<std::pair<double, std::string>> presses)
        : start_(start), presses_(std::move(presses)) {}
    void poll(World& world, std::vector<InputEvent>& out) override {
        const double t = world.time().time - start_;
        while (next_ < presses_.size() * 2) {
            const auto& [at, button] = presses_[next_ / 2];
            const bool down = next_ % 2 == 0;
            if (t + 1e-9 < at + (down ? 0 : 0.1)) break;
            InputEvent e;
            e.type = InputEvent::Type::PadButton;
            e.name = button;
            e.down = down;
            out.push_back(e);
            ++next_;
        }
    }

private:
    double start_;
    std::vector<std::pair<double, std::string>> presses_;
    std::size_t next_ = 0;
};

// Feeds the presses through the game's own input script reader, timed from the level's start.
void playKeys(World& world, const std::vector<Press>& presses) {
    nlohmann::json script = nlohmann::json::array();
    const double t0 = world.time().time;
    for (const Press& p : presses) {
        script.push_back({{"at", t0 + p.at}, {"key", p.key}, {"state", "down"}});
        script.push_back({{"at", t0 + p.at + 0.1}, {"key", p.key}, {"state", "up"}});
    }
    std::string error;
    auto source = ScriptedInput::parse(script.dump(), "keys", error);
    ASSERT_TRUE(source) << error;
    world.service<Input>().addSource(std::move(source));
}

bool shown(World& world, const char* path) {
    GameObject* o = world.find(path);
    return o && o->activeInHierarchy();
}

// What the level shows at a checkpoint, as one number: the state, and which windows are open.
double look(World& world) {
    GameManager* gm = GameManager::ins;
    double v = gm ? double(int(gm->gameState)) : -1;
    if (shown(world, "Canvas/PauseWindow")) v += 100;
    if (shown(world, "Canvas/SettingsWindow")) v += 1000;
    return v;
}

// Notes what the level shows at each checkpoint (seconds after it runs) as "at <t>".
std::function<void(World&, Notes&)> lookAt(std::vector<double> checkpoints,
                                           std::shared_ptr<double> start) {
    return [checkpoints, start](World& world, Notes& notes) {
        const double t = world.time().time - *start;
        notes["sensitivity"] = SaveStore::instance().getFloat("SteeringSensitivity", 1);
        for (double c : checkpoints) {
            const std::string key = "at " + std::to_string(c);
            if (t >= c && !notes.count(key)) notes[key] = look(world);
        }
        if (t >= 4.3 && !notes.count("sensitivity after cancel"))
            notes["sensitivity after cancel"] =
                SaveStore::instance().getFloat("SteeringSensitivity", 1);
    };
}

constexpr double kRunning = int(GameState::Running);
constexpr double kPaused = int(GameState::Paused) + 100;  // the pause window shown

TEST(LevelWindowKeys, PauseAndSettingsAnswerTheKeyboardAndThePad) {
    RunOptions o;
    o.maxSeconds = 30;
    auto start = std::make_shared<double>(0);
    o.onRunning = [start](World& w) {
        *start = w.time().time;
        playKeys(w, {{0.5, "Escape"},
                     {1.0, "Escape"},
                     {1.5, "P"},
                     {2.0, "P"},
                     {2.5, "Escape"},  // the focus is on "Continue"
                     {2.8, "Down"},    // "Restart"
                     {3.0, "Down"},    // "Settings"
                     {3.2, "Return"},  // the settings open over the pause
                     {3.6, "Right"},   // the sensitivity slider, focused first, moves a step
                     {4.0, "Escape"},  // cancels: both windows close, the slider's move is lost
                     {4.5, "Escape"},
                     {4.7, "Down"},
                     {4.8, "Down"},
                     {4.9, "Return"},
                     {5.2, "Right"},  // sensitivity 1.1
                     {5.3, "Down"},   // traffic density
                     {5.4, "Down"},   // draw distance
                     {5.5, "Down"},   // km/h
                     {5.6, "Right"},  // mph
                     {5.7, "Return"},
                     // Down to the bottom row, whatever lies between, then right to "Apply".
                     {5.8, "Down"},
                     {5.9, "Down"},
                     {6.0, "Down"},
                     {6.1, "Down"},
                     {6.2, "Down"},
                     {6.3, "Right"},
                     {6.5, "Return"}});
        w.service<Input>().addSource(std::make_unique<PadPresses>(
            *start, std::vector<std::pair<double, std::string>>{{7.5, "start"}, {8.0, "b"}}));
    };
    o.everyFrame = lookAt({0.8, 1.3, 1.8, 2.3, 3.5, 3.9, 4.3, 7.3, 7.8, 8.3}, start);
    o.readKeys = {"SpeedDisplay"};
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    auto at = [&](double t) {
        auto it = r.notes.find("at " + std::to_string(t));
        return it == r.notes.end() ? -1.0 : it->second;
    };
    EXPECT_EQ(at(0.8), kPaused) << "Escape opens the pause";
    EXPECT_EQ(at(1.3), kRunning) << "Escape closes the pause";
    EXPECT_EQ(at(1.8), kPaused) << "P opens the pause";
    EXPECT_EQ(at(2.3), kRunning) << "P closes the pause";
    EXPECT_EQ(at(3.5), kPaused + 1000) << "Down, Down, Enter opens the settings over the pause";
    EXPECT_EQ(at(3.9), kPaused + 1000);
    EXPECT_EQ(at(4.3), kRunning) << "Escape cancels the settings and closes the pause";
    EXPECT_EQ(at(7.3), kRunning) << "Apply closes both windows";
    EXPECT_EQ(at(7.8), kPaused) << "the pad's Start opens the pause";
    EXPECT_EQ(at(8.3), kRunning) << "the pad's B closes it";
    // The first Right was cancelled; the second one, with mph, was applied: 1.0 and a
    // fifteenth of the slider's range 0.5 to 2.
    EXPECT_FLOAT_EQ(r.notes["sensitivity after cancel"], 1.0f);
    EXPECT_NEAR(r.notes["sensitivity"], 1.1, 1e-4);
    EXPECT_EQ(r.stored["SpeedDisplay"], 2);
}

// The dashboard's own keys wait while a window is open over the view: M under the pause leaves
// the map as it was, and works again once the pause has closed.
TEST(LevelWindowKeys, TheDashboardsKeysWaitWhileAWindowIsOpen) {
    RunOptions o;
    o.maxSeconds = 10;
    auto start = std::make_shared<double>(0);
    o.onRunning = [start](World& w) {
        *start = w.time().time;
        playKeys(w, {{0.5, "Escape"}, {1.0, "M"}, {1.2, "F"}, {2.0, "Escape"}, {2.5, "M"}});
    };
    o.everyFrame = [start](World& world, Notes& notes) {
        const double t = world.time().time - *start;
        AutomotiveGUI* gui = AutomotiveGUI::current;
        GameObject* map = gui ? gui->mapGUI.get() : nullptr;
        if (!map) return;
        auto note = [&](const char* key, double value) {
            if (!notes.count(key)) notes[key] = value;
        };
        note("map at start", map->activeSelf());
        note("lamp at start", gui->lampIsOn);
        if (t >= 1.8) note("map under the pause", map->activeSelf());
        if (t >= 1.8) note("lamp under the pause", gui->lampIsOn);
        if (t >= 3.0) note("map after the pause", map->activeSelf());
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.notes.count("map after the pause")) << "the dashboard's map was not found";
    EXPECT_EQ(r.notes["map under the pause"], r.notes["map at start"]) << "M acted under the pause";
    EXPECT_EQ(r.notes["lamp under the pause"], r.notes["lamp at start"])
        << "F acted under the pause";
    EXPECT_NE(r.notes["map after the pause"], r.notes["map at start"]) << "M works once it closes";
}

// Level 3 greets a new player with a message; Enter answers it. Three crashes fail the level
// and Enter on the failed window restarts it.
TEST(LevelWindowKeys, EnterAnswersTheMessageAndRestartsAFailedLevel) {
    RunOptions o;
    o.level = 3;
    o.maxSeconds = 30;
    o.stopWhenEnded = false;
    auto start = std::make_shared<double>(0);
    o.onRunning = [start](World& w) {
        *start = w.time().time;
        playKeys(w, {{0.5, "Return"}, {5.0, "Return"}});
    };
    o.everyFrame = [start](World& world, Notes& notes) {
        const double t = world.time().time - *start;
        GameManager* gm = GameManager::ins;
        if (!gm) return;
        auto note = [&](const char* key, double value) {
            if (!notes.count(key)) notes[key] = value;
        };
        if (t >= 0.2) note("message at 0.2", shown(world, "Canvas/MessageDialog"));
        if (t >= 0.8) note("message at 0.8", shown(world, "Canvas/MessageDialog"));
        if (t >= 1.0 && !notes.count("crashed")) {
            for (int i = 0; i < 3; ++i) gm->OnBusCrashed();
            notes["crashed"] = 1;
        }
        if (t >= 4.8) {
            note("failed window at 4.8", shown(world, "Canvas/LevelEndWindow"));
            note("state at 4.8", int(gm->gameState));
        }
        if (t >= 6.0) {
            note("failed window at 6", shown(world, "Canvas/LevelEndWindow"));
            note("state at 6", int(gm->gameState));
            note("crashes at 6", gm->crashCount);
        }
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.notes["message at 0.2"], 1) << "level 3 tells of the suspension lift";
    EXPECT_EQ(r.notes["message at 0.8"], 0) << "Enter answers the message";
    EXPECT_EQ(r.notes["failed window at 4.8"], 1);
    EXPECT_EQ(r.notes["state at 4.8"], int(GameState::LevelFailed));
    EXPECT_EQ(r.notes["failed window at 6"], 0) << "Enter on the failed window restarts";
    EXPECT_EQ(r.notes["state at 6"], int(GameState::Running));
    EXPECT_EQ(r.notes["crashes at 6"], 0);
}

// The settings opened from the top panel leave the level running; while they are open the
// arrows move their focus and do not drive the bus. Closed, the keys drive again.
TEST(LevelWindowKeys, ArrowsInTheSettingsDoNotDriveTheBus) {
    RunOptions o;
    o.maxSeconds = 12;
    auto start = std::make_shared<double>(0);
    o.onRunning = [start](World& w) {
        *start = w.time().time;
        nlohmann::json script = {
            {{"at", *start + 0.5}, {"click", "Canvas/TopPanel/SettingsButton"}},
            {{"at", *start + 1.0}, {"key", "Up"}, {"state", "down"}},
            {{"at", *start + 3.0}, {"key", "Up"}, {"state", "up"}},
            {{"at", *start + 3.2}, {"key", "Escape"}, {"state", "down"}},
            {{"at", *start + 3.3}, {"key", "Escape"}, {"state", "up"}},
            {{"at", *start + 3.5}, {"key", "Up"}, {"state", "down"}},
            {{"at", *start + 5.5}, {"key", "Up"}, {"state", "up"}}};
        std::string error;
        auto source = ScriptedInput::parse(script.dump(), "keys", error);
        ASSERT_TRUE(source) << error;
        w.service<Input>().addSource(std::move(source));
    };
    o.everyFrame = [start](World& world, Notes& notes) {
        GameManager* gm = GameManager::ins;
        if (!gm) return;
        const double t = world.time().time - *start;
        auto note = [&](const char* key, double value) {
            if (!notes.count(key)) notes[key] = value;
        };
        if (t >= 0.8) note("settings at 0.8", shown(world, "Canvas/SettingsWindow"));
        if (t >= 2.9) {
            note("settings at 2.9", shown(world, "Canvas/SettingsWindow"));
            note("state at 2.9", int(gm->gameState));
            note("speed at 2.9", gm->bus ? gm->bus->currentSpeed : -1);
        }
        if (t >= 3.4) note("settings at 3.4", shown(world, "Canvas/SettingsWindow"));
        if (t >= 5.4) note("speed at 5.4", gm->bus ? gm->bus->currentSpeed : -1);
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.notes["settings at 0.8"], 1);
    EXPECT_EQ(r.notes["settings at 2.9"], 1);
    EXPECT_EQ(r.notes["state at 2.9"], int(GameState::Running)) << "the level goes on";
    EXPECT_LT(r.notes["speed at 2.9"], 0.5) << "Up held in the settings drove the bus";
    EXPECT_EQ(r.notes["settings at 3.4"], 0) << "Escape cancels the settings";
    EXPECT_GT(r.notes["speed at 5.4"], 3) << "with the window closed, Up drives";
}

}  // namespace
}  // namespace bd::scenario

// The first city's screen at the shapes players hold, from a small phone to a tablet, with the
// real scene, the real bus and its dashboard: in the driving view every control is inside the
// screen and clear of everything else, and each level window is drawn on top, over a dimmed
// dashboard, with every button of it free to press.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "hud/AutomotiveGUI.h"
#include "hud/DisplayMsg.h"
#include "level/GameManager.h"
#include "level/LevelLaunch.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/GameTestProcess.h"
#include "support/ScreenLayoutCheck.h"
#include "vehicle/WheelDrive.h"

namespace bd::test {
namespace {

struct ScreenSize {
    int width, height;
};
const ScreenSize kScreens[] = {{800, 480}, {1280, 720}, {1920, 1080}, {2400, 1080}, {2048, 1536}};

class ScreenLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        prepareGameTestProcess("level");
        SaveStore& s = SaveStore::instance();
        s.setInt("SuspensionLiftUnlocked", 1);  // every driving aid shows its button
        s.setInt("TorqueBoostUnlocked", 1);
        s.setInt("SteeringControlType", 2);
        s.save();
        keys = openSceneServices(world);
    }
    void TearDown() override {
        world.clear();
        Screen::setSize(1280, 720);
    }

    // The first city with bus `bus`, run until the level drives.
    void startCity(int bus) {
        ASSERT_TRUE(world.service<SceneManager>().loadNow(LevelLaunch::apply(1, bus)));
        for (int i = 0; i < 60 * 20; ++i) {
            world.runFrame(1.0 / 60);
            if (GameManager::ins && GameManager::ins->gameState == GameState::Running) break;
        }
        gm = GameManager::ins;
        ASSERT_NE(gm, nullptr);
        ASSERT_EQ(gm->gameState, GameState::Running);
        ASSERT_NE(gm->bus.get(), nullptr);
        dashboard = gm->bus->gameObject().getComponentInChildren<AutomotiveGUI>(true);
        ASSERT_NE(dashboard, nullptr);
        frames(30);  // the dashboard's gauges and shortcuts start a few steps later
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(1.0 / 60);
    }
    GameObject* ui(const std::string& path) {
        GameObject* o = world.find("Canvas") ? world.find("Canvas")->find(path) : nullptr;
        EXPECT_NE(o, nullptr) << "no Canvas/" << path;
        return o;
    }

    // Runs `check` at every screen size, one frame after the resize, and gathers its faults.
    std::vector<std::string> atEverySize(const std::function<std::vector<std::string>()>& check) {
        std::vector<std::string> all;
        for (const ScreenSize& s : kScreens) {
            Screen::setSize(s.width, s.height);
            frames(1);
            for (const std::string& f : check()) all.push_back(sizeName() + ": " + f);
        }
        Screen::setSize(1280, 720);
        frames(1);
        return all;
    }

    // An open window: its own buttons are free, and every dashboard widget lies under its
    // shade.
    std::vector<std::string> windowFaults(const std::string& path) {
        GameObject* window = ui(path);
        if (!window || !window->activeInHierarchy()) return {path + " is not open"};
        std::vector<std::string> faults = controlLayoutFaults(world, window, false);
        const auto shown = world.service<UiSystem>().shownGraphics();
        std::size_t shade = shown.size();
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (&shown[i].graphic->gameObject() == window) shade = i;
        if (shade == shown.size()) return {path + " draws no shade"};
        int pressable = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            GameObject* o = &shown[i].graphic->gameObject();
            pressable += isWithin(o, window) && isPressable(o);
            if (i > shade && isWithin(o, &dashboard->gameObject()))
                faults.push_back(uiPath(o) + " is drawn over " + path);
        }
        if (pressable == 0) faults.push_back(path + " has no button to press");
        return faults;
    }

    // A finger's tap at the centre of a canvas node, through the UI's own hit test.
    void tap(const std::string& path) {
        GameObject* o = ui(path);
        ASSERT_NE(o, nullptr);
        Vec2 at = o->getComponent<RectTransform>()->screenCenter();
        world.service<UiSystem>().pointerDown(0, at);
        frames(1);
        world.service<UiSystem>().pointerUp(0, at);
        frames(1);
    }
    void press(const std::string& key) {
        keys->key(key, true);
        frames(1);
        keys->key(key, false);
        frames(1);
    }

    World world;
    QueuedInput* keys = nullptr;
    GameManager* gm = nullptr;
    AutomotiveGUI* dashboard = nullptr;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

TEST_F(ScreenLayoutTest, EveryDrivingControlIsFreeToPressWithEveryBus) {
    for (int bus = 0; bus < 5; ++bus) {
        SCOPED_TRACE("bus " + std::to_string(bus));
        startCity(bus);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ui("AccelerationControlPanel/GearButton")->activeInHierarchy());
        ASSERT_TRUE(ui("AccelerationControlPanel/BrakePedal")->activeInHierarchy());
        const auto faults = atEverySize([&] { return controlLayoutFaults(world, nullptr, true); });
        EXPECT_TRUE(faults.empty()) << joined(faults);
        world.clear();
    }
}

TEST_F(ScreenLayoutTest, TheSteerButtonsAreFreeToPressToo) {
    SaveStore::instance().setInt("SteeringControlType", 1);
    startCity(0);
    ASSERT_TRUE(ui("SteeringControlPanel/SteerLeftButton")->activeInHierarchy());
    const auto faults = atEverySize([&] { return controlLayoutFaults(world, nullptr, true); });
    EXPECT_TRUE(faults.empty()) << joined(faults);
    SaveStore::instance().setInt("SteeringControlType", 2);
}

TEST_F(ScreenLayoutTest, TheFeedbackLineAndTheDashboardMessageLineCanBeRead) {
    startCity(0);
    gm->showFeedbackMessage("Getting fuel.", 0);
    frames(1);
    auto faults = atEverySize([&] { return readableFaults(world, ui("Feedback")); });
    EXPECT_TRUE(faults.empty()) << joined(faults);
    dashboard->toogleHud();  // the panel goes, and the line says so
    frames(1);
    ASSERT_NE(DisplayMsg::current, nullptr);
    GameObject* line = &DisplayMsg::current->msgTxt->gameObject();
    ASSERT_TRUE(line->activeInHierarchy());
    faults = atEverySize([&] { return readableFaults(world, line); });
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST_F(ScreenLayoutTest, EachLevelWindowIsOnTopWithItsButtonsFree) {
    startCity(0);
    struct Window {
        const char* path;
        std::function<void()> open, close;
    };
    const Window windows[] = {
        {"PauseWindow", [&] { gm->showPauseWindow(); }, [&] { gm->closePauseWindow(); }},
        {"SettingsWindow", [&] { gm->showSettingsWindow(); },
         [&] { gm->closeCancelSettingsWindow(); }},
        {"MessageDialog", [&] { gm->showMessageDialog("Not enough coins."); },
         [&] { gm->closeMessageDialog(); }},
        {"ConfirmationDialog",
         [&] {
             gm->showConfirmationDialog(
                 "Refuel for 20 coins?", [] {}, [] {});
         },
         [&] { gm->closeConfirmationDialog(); }},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.path);
        w.open();
        frames(1);
        const auto faults = atEverySize([&] { return windowFaults(w.path); });
        EXPECT_TRUE(faults.empty()) << joined(faults);
        w.close();
        frames(1);
    }
    // The results window of a completed level.
    gm->earnedCoins = 60;
    gm->gameState = GameState::LevelCompletedAnimation;
    frames(60 * 5);
    ASSERT_EQ(gm->gameState, GameState::LevelCompleted);
    auto faults = atEverySize([&] { return windowFaults("LevelEndWindow"); });
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST_F(ScreenLayoutTest, TheFailedWindowIsOnTopWithItsButtonsFree) {
    startCity(0);
    gm->OnBusCrashed();
    gm->OnBusCrashed();
    gm->OnBusCrashed();
    frames(60 * 4);
    ASSERT_EQ(gm->gameState, GameState::LevelFailed);
    const auto faults = atEverySize([&] { return windowFaults("LevelEndWindow"); });
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST_F(ScreenLayoutTest, EachDashboardSwitchDoesWhatItsKeyDoes) {
    startCity(0);
    AutomotiveGUI* d = dashboard;
    const struct {
        const char* button;
        const char* key;
        std::function<bool()> state;
    } switches[] = {
        {"LightsButton", "F", [d] { return d->lampIsOn; }},
        {"LeftSignalButton", "Q", [d] { return d->turnLeftIsOn; }},
        {"RightSignalButton", "E", [d] { return d->turnRightIsOn; }},
        {"MapButton", "M", [d] { return d->mapGUI->activeSelf(); }},
        {"MirrorButton", "N", [d] { return d->mirrorGUI->activeSelf(); }},
        {"DataConsoleButton", "V", [d] { return d->dataConsoleGUI->activeSelf(); }},
        {"CompassButton", "C", [d] { return d->compassGUI->activeSelf(); }},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.button);
        const bool before = s.state();
        press(s.key);
        ASSERT_NE(s.state(), before) << "the key " << s.key << " switches nothing";
        tap(std::string("DrivingControls/DashboardSwitches/") + s.button);
        EXPECT_EQ(s.state(), before) << "the button does not switch it back";
        tap(std::string("DrivingControls/DashboardSwitches/") + s.button);
        EXPECT_NE(s.state(), before);
        press(s.key);
    }
}

TEST_F(ScreenLayoutTest, TheHudSwitchHidesThePanelAndSaysSoWhereItCanBeRead) {
    startCity(0);
    GameObject* panel = &dashboard->carPanel->gameObject();
    ASSERT_TRUE(panel->activeInHierarchy());
    tap("DrivingControls/DashboardSwitches/HudButton");
    EXPECT_FALSE(panel->activeInHierarchy());
    GameObject* line = ui("DrivingControls/DashboardSwitches/MessageLine");
    ASSERT_TRUE(line && line->activeInHierarchy());
    EXPECT_EQ(line->getComponent<Text>()->text, "Hud Disabled");
    const auto faults = atEverySize([&] { return readableFaults(world, line); });
    EXPECT_TRUE(faults.empty()) << joined(faults);
    tap("DrivingControls/DashboardSwitches/HudButton");  // the switch stays, and brings the panel
                                                         // back
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(DisplayMsg::current, dashboard->consoleMsg.get());
    EXPECT_EQ(line->getComponent<Text>()->text, "");  // it has nothing more to say
}

// The traffic density slider of the real settings window: a finger at its ends sets 1 and 25,
// and a line beside it, readable at every shape, says that the traffic changes from the next
// level (the traffic reads the setting only when a level starts).
TEST_F(ScreenLayoutTest, TheDensitySliderRunsFromOneTo25AndSaysWhenItApplies) {
    startCity(0);
    gm->showSettingsWindow();
    frames(1);
    GameObject* sliderObj = ui("SettingsWindow/TrafficDensitySlider");
    ASSERT_NE(sliderObj, nullptr);
    auto* slider = sliderObj->getComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    const auto fingerAt = [&](float share) {
        const UiRect r = sliderObj->getComponent<RectTransform>()->windowRect();
        const Vec2 at{r.x + r.width * share, float(Screen::height()) - (r.y + r.height / 2)};
        world.service<UiSystem>().pointerDown(0, at);
        frames(1);
        world.service<UiSystem>().pointerUp(0, at);
        frames(1);
    };
    fingerAt(1.0f);
    EXPECT_FLOAT_EQ(slider->value(), 25);
    EXPECT_EQ(ui("SettingsWindow/TrafficDensitySlider/ValueText")->getComponent<Text>()->text,
              "25");
    fingerAt(0.0f);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    fingerAt(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 13);
    EXPECT_TRUE(slider->wholeNumbers);

    GameObject* note = ui("SettingsWindow/DensityLabel/DensityNote");
    ASSERT_TRUE(note && note->activeInHierarchy());
    EXPECT_EQ(note->getComponent<Text>()->text, "Applies from the next level");
    const auto faults = atEverySize([&]() -> std::vector<std::string> {
        std::vector<std::string> f = readableFaults(world, note);
        // Near the slider's row and big enough to read on the smallest screen.
        const UiRect line = note->getComponent<RectTransform>()->windowRect();
        const UiRect bar = sliderObj->getComponent<RectTransform>()->windowRect();
        const float rowGap = line.y - (bar.y + bar.height);
        if (rowGap > 40 * float(Screen::height()) / 720)
            f.push_back("the note is " + std::to_string(rowGap) + " px below the slider");
        for (const auto& g : world.service<UiSystem>().shownGraphics()) {
            if (&g.graphic->gameObject() != note) continue;
            const float h = paintedBox(g).height;
            if (h < 10) f.push_back("the note's letters are " + std::to_string(h) + " px high");
        }
        return f;
    });
    EXPECT_TRUE(faults.empty()) << joined(faults);

    SaveStore& store = SaveStore::instance();
    const int stored = store.getInt("TrafficDensity", 10);
    fingerAt(1.0f);
    gm->closeApplySettingsWindow();
    EXPECT_EQ(store.getInt("TrafficDensity", 0), 25);
    store.setInt("TrafficDensity", stored);  // the other tests of this program drive at their own
    store.save();
}

// Pictures for a look as a player would, written next to the test program
// (layout_<view>_<w>x<h>.png): the driving view with a feedback line, the view with the
// dashboard hidden, the pause and settings windows, a message, and the results and failed
// windows over the driving bus.
TEST_F(ScreenLayoutTest, PicturesOfTheCityAtEveryShape) {
    static std::unique_ptr<OffscreenContext> ctx = std::make_unique<OffscreenContext>();
    ASSERT_TRUE(ctx->ok()) << "the offscreen renderer cannot start";
    startCity(0);
    RenderWorld& render = world.service<RenderWorld>();
    render.setBackend(ctx->createBackend());
    render.readBackRenderTargets = true;
    auto shoot = [&](const std::string& view) {
        for (const ScreenSize& s : kScreens) {
            Screen::setSize(s.width, s.height);
            for (int i = 0; i < 2; ++i) {  // the map and mirror show what their cameras drew
                frames(1);
                render.drawFrame(s.width, s.height, &world.service<UiSystem>().buildDrawList());
            }
            Image img;
            ASSERT_TRUE(render.readScreen(img));
            EXPECT_TRUE(Screenshot::writePng(
                std::string(BD_BINARY_DIR) + "/layout_" + view + "_" + sizeName() + ".png", img));
        }
        Screen::setSize(1280, 720);
    };
    gm->showFeedbackMessage("Getting fuel.", 0);
    shoot("driving");
    gm->closeFeedbackMessage();
    dashboard->toogleHud();
    shoot("hud_hidden");
    dashboard->toogleHud();
    gm->showPauseWindow();
    shoot("pause");
    gm->closePauseWindow();
    gm->showSettingsWindow();
    shoot("settings");
    gm->closeCancelSettingsWindow();
    gm->showMessageDialog("Not enough coins.");
    shoot("message");
    gm->closeMessageDialog();
    gm->earnedCoins = 60;
    gm->gameState = GameState::LevelCompletedAnimation;
    frames(60 * 5);
    shoot("results");
    world.clear();
    startCity(0);
    render.setBackend(ctx->createBackend());
    for (int i = 0; i < 3; ++i) gm->OnBusCrashed();
    frames(60 * 4);
    shoot("failed");
}

}  // namespace
}  // namespace bd::test

// The developer console: its frame-rate cycle and screenshot names, and its keys in the real
// first city, in a development run and in an ordinary one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "hud/CityFixture.h"
#include "hud/DisplayMsg.h"
#include "hud/SndPlayer.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/scene/DataPaths.h"
#include "platform/scene/SceneList.h"
#include "tools/DebugTools.h"

namespace bd {
namespace {

namespace fs = std::filesystem;

// The rates form a ring: 60, 120, -1, 15, 30 and back to 60. A rate outside it, such as 45, 0 or
// 144, is returned unchanged.
TEST(DebugToolsTest, FrameRateCycle) {
    const int cases[][2] = {{60, 120}, {120, -1}, {-1, 15}, {15, 30},
                            {30, 60},  {45, 45},  {0, 0},   {144, 144}};
    for (const auto& c : cases) EXPECT_EQ(DebugTools::nextFrameRate(c[0]), c[1]) << c[0];
}

// The name holds the date, the time and three digits of milliseconds. Hour 14 is written as 02,
// and hour 0 as 12 rather than 00.
TEST(DebugToolsTest, ScreenshotNamesUseTheTwelveHourClock) {
    EXPECT_EQ(DebugTools::screenshotName({2026, 12, 24, 14, 5, 9, 42}),
              "Screenshot_20261224-020509-042.png");
    EXPECT_EQ(DebugTools::screenshotName({2027, 1, 2, 0, 30, 0, 7}),
              "Screenshot_20270102-123000-007.png");
}

// Every scene of the game carries the console, so the developer keys work wherever a
// development run is; a scene that includes another has the other's.
TEST(DebugToolsTest, EveryScenePlacesTheConsole) {
    DataPaths::setRoot(std::string(BD_SOURCE_DIR) + "/data");
    SceneProblems problems;
    SceneList list = SceneList::read(problems);
    ASSERT_TRUE(problems.empty()) << problems.front().text();
    ASSERT_FALSE(list.scenes.empty());
    for (const std::string& name : list.scenes) {
        bool found = false;
        std::string scene = name;
        // Looks in the scene's own file first, then follows its include, through four files at
        // most, so that scenes including each other cannot loop for ever. A scene without an
        // include leaves the name empty, which ends the search.
        for (int depth = 0; depth < 4 && !found && !scene.empty(); ++depth) {
            std::ifstream in(SceneList::fileOf(scene));
            ASSERT_TRUE(in) << scene;
            nlohmann::json doc = nlohmann::json::parse(in);
            for (const nlohmann::json& obj : doc.value("objects", nlohmann::json::array())) {
                for (const nlohmann::json& c : obj.value("components", nlohmann::json::array()))
                    found = found || c.value("type", "") == "DebugTools";
            }
            scene = doc.value("include", "");
        }
        EXPECT_TRUE(found) << name << " has no object with a DebugTools component";
    }
}

// The first city for level 1, in a development run or not.
class DebugToolsInCity : public test::CityFixture {
protected:
    // The development flag is set before the city loads because the console acts on it as the
    // scene starts: the target frame rate becomes 60 in a development run and stays at -1
    // otherwise.
    void start(bool dev) {
        Application::setDevelopmentRun(dev);
        Application::resetQuit();
        loadCity();
        msg = gui->consoleMsg.get();
        ASSERT_NE(msg, nullptr);
        ASSERT_NE(SndPlayer::current, nullptr);
    }
    // These settings belong to the process and not to the world, so they would carry over into the
    // next test. Taking the screenshot request discards one that a test left pending.
    void TearDown() override {
        Application::setDevelopmentRun(false);
        Application::resetQuit();
        Application::takeScreenshotRequest();
        Application::setCursorLocked(false);
        Application::setCursorVisible(true);
        CityFixture::TearDown();
    }
    std::string shown() const { return msg->msgTxt ? msg->msgTxt->text : "<no text>"; }
    // A key tapped while Delete is held.
    void chord(const std::string& k) {
        // Delete gets a frame of its own, so it is already held when the second key arrives.
        key("Delete", true);
        frame();
        tap(k);
        key("Delete", false);
        frame();
    }
    // The count covers the whole run, so tests compare it with a value taken before the key press.
    int clicks() {
        const std::string click = SndPlayer::current->sounds.at(1)->name();
        int n = 0;
        for (const StartedClip& c : world.service<AudioSystem>().mixer().startedClips())
            n += c.clip == click;
        return n;
    }
    DisplayMsg* msg = nullptr;
};

TEST_F(DebugToolsInCity, DeleteMStepsTheFrameRateWithAMessageEachTime) {
    start(true);
    EXPECT_EQ(Time::targetFrameRate(), 60);  // set when the scene started
    EXPECT_EQ(Camera::main()->transparencySortMode, TransparencySortMode::Orthographic);
    for (int rate : {120, -1, 15, 30, 60}) {
        const int before = clicks();
        chord("M");
        EXPECT_EQ(Time::targetFrameRate(), rate);
        EXPECT_EQ(shown(), "FPS = " + std::to_string(rate));
        EXPECT_EQ(msg->lastTimedMsg, "FPS = " + std::to_string(rate));  // cleared later
        EXPECT_EQ(clicks(), before + 1);
    }
    // 45 is not in the cycle, so the key leaves the rate alone but still shows the message.
    Time::setTargetFrameRate(45);
    chord("M");
    EXPECT_EQ(Time::targetFrameRate(), 45);
    EXPECT_EQ(shown(), "FPS = 45");
    run(5.1);
    EXPECT_NE(shown(), "FPS = 45");  // gone after five seconds
}

TEST_F(DebugToolsInCity, MWithoutDeleteOrWhenSwitchedOffLeavesTheFrameRate) {
    start(true);
    tap("M");
    EXPECT_EQ(Time::targetFrameRate(), 60);
    EXPECT_EQ(shown().rfind("FPS", 0), std::string::npos) << shown();
    auto* tools = world.find("DebugTools")->getComponent<DebugTools>();
    tools->isActive = false;
    // Clearing isActive does not disable the component by itself here; the frame gives it the
    // chance to switch itself off.
    frame();
    EXPECT_FALSE(tools->enabled());
    chord("M");
    EXPECT_EQ(Time::targetFrameRate(), 60);
}

TEST_F(DebugToolsInCity, DeleteNShowsTheMeasuredRateUntilReplaced) {
    start(true);
    chord("N");
    ASSERT_EQ(shown().rfind("Current FPS = ", 0), 0u) << shown();
    // 14 is the length of "Current FPS = ", so only the number is parsed.
    EXPECT_NEAR(std::stof(shown().substr(14)), 60, 0.01);
    // Ten seconds is well past the five after which the frame-rate message goes, so this one must
    // not be on the same timer.
    run(10);
    EXPECT_EQ(shown().rfind("Current FPS = ", 0), 0u) << shown();
}

TEST_F(DebugToolsInCity, F7GoesBackToTheFirstSceneAndF1Quits) {
    start(true);
    tap("F7");
    EXPECT_EQ(SceneManager::activeSceneName(), "Startup");
    EXPECT_FALSE(Application::quitRequested());
    tap("F1");
    EXPECT_TRUE(Application::quitRequested());  // the Startup scene has its console too
}

TEST_F(DebugToolsInCity, TabLocksTheCursorAndFiveFingersGoBackToTheFirstScene) {
    start(true);
    auto* tools = world.find("DebugTools")->getComponent<DebugTools>();
    ASSERT_NE(tools, nullptr);
    tap("Tab");
    EXPECT_FALSE(Application::cursorLocked());  // only when the scene asks for it
    tools->useTabCursor = true;
    tap("Tab");
    EXPECT_TRUE(Application::cursorLocked());
    EXPECT_FALSE(Application::cursorVisible());
    tap("Tab");
    EXPECT_FALSE(Application::cursorLocked());
    EXPECT_TRUE(Application::cursorVisible());

    tools->restart5Touchs = true;
    // Queues a touch for the next frame. The fingers are 40 pixels apart, from x = 500 for finger
    // 0 to 660 for finger 4.
    auto touch = [&](int finger, TouchPhase phase) {
        InputEvent e;
        e.type = InputEvent::Type::Touch;
        e.finger = finger;
        e.phase = phase;
        e.position = {500.0f + 40 * finger, 300};
        keys->pending.push_back(e);
    };
    for (int f = 0; f < 4; ++f) touch(f, TouchPhase::Began);
    frame();
    // The four fingers are lifted and a frame is run before five go down, so the second attempt
    // starts with no touches left from the first.
    for (int f = 0; f < 4; ++f) touch(f, TouchPhase::Ended);
    frame();
    EXPECT_EQ(SceneManager::activeSceneName(), "City1");
    for (int f = 0; f < 5; ++f) touch(f, TouchPhase::Began);
    frame();
    EXPECT_EQ(SceneManager::activeSceneName(), "Startup");
}

TEST_F(DebugToolsInCity, DeleteReturnAsksForAPictureInThePicturesFolder) {
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder.
    const fs::path home =
        fs::temp_directory_path() / ("bd-devtools-home-" + std::to_string(getpid()));
    fs::remove_all(home);
    // The settings file has a comment line, a $HOME to expand and a folder name with a space, so
    // the lookup has to cope with all three. The pictures folder itself is not made here; the
    // console must do that.
    fs::create_directories(home / "config");
    std::ofstream(home / "config/user-dirs.dirs")
        << "# written by the desktop\nXDG_PICTURES_DIR=\"$HOME/My Pictures/Bus\"\n";
    const std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    start(true);
    const int before = clicks();
    chord("Return");
    ScreenshotRequest asked = Application::takeScreenshotRequest();
    // The environment is put back before the checks, as soon as the request has been taken, since
    // it is shared by the whole process.
    setenv("HOME", oldHome.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(fs::is_directory(home / "My Pictures/Bus"));  // made when missing
    EXPECT_EQ(fs::path(asked.file).parent_path(), home / "My Pictures/Bus");
    // The hour part accepts 01 to 12 only, which fits the twelve-hour clock at any time of day the
    // test runs.
    EXPECT_TRUE(std::regex_match(fs::path(asked.file).filename().string(),
                                 std::regex(R"(Screenshot_\d{8}-(0[1-9]|1[0-2])\d{4}-\d{3}\.png)")))
        << asked.file;
    EXPECT_EQ(asked.scale, 2);
    EXPECT_EQ(clicks(), before + 1);
    fs::remove_all(home);
}

TEST_F(DebugToolsInCity, OutsideADevelopmentRunNothingActs) {
    start(false);
    EXPECT_EQ(Time::targetFrameRate(), -1);
    for (const char* k : {"M", "N", "Return"}) chord(k);
    tap("F7");
    tap("F1");
    // Still the value from before the keys: neither the scene's start nor Delete with M has
    // touched it.
    EXPECT_EQ(Time::targetFrameRate(), -1);
    EXPECT_EQ(shown().find("FPS"), std::string::npos) << shown();
    // An empty file name means that no screenshot was asked for.
    EXPECT_TRUE(Application::takeScreenshotRequest().file.empty());
    EXPECT_EQ(SceneManager::activeSceneName(), "City1");
    EXPECT_FALSE(Application::quitRequested());
}

}  // namespace
}  // namespace bd

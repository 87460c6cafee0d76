#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/app/ErrorScreen.h"
#include "platform/app/GameApp.h"
#include "platform/app/LocalDateTime.h"
#include "platform/app/RunReport.h"
#include "platform/core/World.h"
#include "platform/scene/DataPaths.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/ui/Text.h"

namespace bd {
namespace {

namespace fs = std::filesystem;

TEST(CommandLineTest, GoodAndBadCommandLines) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        const char* errorWords;
    };
    const Case cases[] = {
        {{"--headless", "--scene", "Demo", "--max-seconds", "1.5", "--report"}, true, ""},
        {{"--seed=42", "--data-dir", "/tmp/x"}, true, ""},
        {{"--level", "3", "--bus", "0"}, true, ""},
        {{"--screenshot", "a.png", "--at", "1"}, true, ""},
        {{"--bogus"}, false, "unknown option \"--bogus\""},
        {{"--scene"}, false, "--scene needs a value"},
        {{"--max-seconds", "soon"}, false, "expects a number of seconds"},
        {{"--level", "0"}, false, "at least 1"},
        {{"--autopilot", "fly"}, false, "expects park or stops"},
        {{"--screenshot", "a.png"}, false, "needs --at"},
        {{"--headless=yes"}, false, "takes no value"},
        {{"--scene", "A", "--level", "2"}, false, "give one of them"},
    };
    for (const Case& c : cases) {
        ParsedCommandLine p = CommandLine::parse(c.args);
        EXPECT_EQ(p.error.empty(), c.ok) << c.args[0] << ": " << p.error;
        if (!c.ok) {
            EXPECT_NE(p.error.find(c.errorWords), std::string::npos) << p.error;
        }
    }
    ParsedCommandLine p = CommandLine::parse({"--headless", "--seed", "42", "--max-seconds", "2"});
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.seed, 42u);
    EXPECT_DOUBLE_EQ(p.options.maxSeconds, 2.0);
    for (const char* opt : {"--headless", "--scene", "--data-dir", "--seed", "--max-seconds",
                            "--report", "--check-scene", "--help"}) {
        EXPECT_NE(CommandLine::usage().find(opt), std::string::npos) << opt;
    }
}

TEST(LocalDateTimeTest, FormatsWithATwelveHourClock) {
    LocalDateTime t{2026, 3, 7, 15, 4, 9, 45};
    EXPECT_EQ(t.format("yyyyMMdd-hhmmss-fff"), "20260307-030409-045");
    EXPECT_EQ(t.format("HH:mm tt"), "15:04 PM");
    LocalDateTime midnight{2026, 12, 31, 0, 0, 0, 999};
    EXPECT_EQ(midnight.format("hh yy fff"), "12 26 999");
}

TEST(ApplicationTest, LinksOpenThroughAnArgumentVectorOnly) {
    std::vector<std::vector<std::string>> launched;
    Application::setLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    EXPECT_TRUE(Application::openUrl("market://details?id=com.example.bus"));
    EXPECT_FALSE(Application::openUrl("https://example.com/a b;rm -rf ~"));
    EXPECT_FALSE(Application::openUrl("file:///etc/passwd"));
    EXPECT_FALSE(Application::openUrl("$(reboot)"));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0],
              (std::vector<std::string>{"xdg-open", "market://details?id=com.example.bus"}));
    // This desktop build has no store: the rating page opens nothing.
    EXPECT_FALSE(Application::openStorePage("market://details?id=a", "https://apps.example/b"));
    EXPECT_EQ(launched.size(), 1u);
    Application::setLauncher(nullptr);
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
}

// A whole headless run of a scene in a data folder of its own.
class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/bd-app-XXXXXX";
        root_ = mkdtemp(tmpl);
        fs::create_directories(root_ / "data/scenes");
        std::ofstream(root_ / "data/scenes.json") << R"({"startup": "Tiny", "scenes": ["Tiny"]})";
        std::ofstream(root_ / "data/scenes/Tiny.json") << R"({"objects": [{"name": "A"}]})";
        std::ofstream(root_ / "data/scenes/Broken.json") << R"({"objects": [{"nme": "A"}]})";
        DataPaths::setRoot((root_ / "data").string());
        TemplateLibrary::instance().clear();
    }
    void TearDown() override {
        DataPaths::setRoot("");
        fs::remove_all(root_);
    }
    int run(std::vector<std::string> args, std::string& out) {
        args.push_back("--data-dir");
        args.push_back((root_ / "save").string());
        ParsedCommandLine p = CommandLine::parse(args);
        EXPECT_TRUE(p.error.empty()) << p.error;
        std::stringstream capture;
        auto* old = std::cout.rdbuf(capture.rdbuf());
        int status = GameApp(p.options, GameHooks{}).run();
        std::cout.rdbuf(old);
        out = capture.str();
        return status;
    }
    fs::path root_;
};

TEST_F(HeadlessRun, RunsForTheGivenGameTimeAndReports) {
    std::string out;
    EXPECT_EQ(run({"--headless", "--max-seconds", "1", "--report"}, out), 0);
    auto report = nlohmann::json::parse(out);
    EXPECT_EQ(report["scene"], "Tiny");
    EXPECT_NEAR(report["gameTime"].get<double>(), 1.0, 1e-6);
    EXPECT_TRUE(report["state"].is_null());
    for (const char* key :
         {"scene", "state", "failReason", "level", "coins", "earnedCoins", "stars", "crashes",
          "passengersOnBoard", "fuel", "busSpeed", "busPosition", "gameTime"}) {
        EXPECT_TRUE(report.contains(key)) << key;
    }
}

TEST_F(HeadlessRun, ARefusedSceneAndTheSceneCheck) {
    std::string out;
    EXPECT_EQ(run({"--headless", "--scene", "Broken", "--max-seconds", "1"}, out), 1);
    EXPECT_EQ(run({"--check-scene", "Tiny"}, out), 0);
    EXPECT_NE(out.find("Tiny: ok"), std::string::npos);
    EXPECT_EQ(run({"--check-scene", "Broken"}, out), 1);
    EXPECT_NE(out.find("Broken.json: objects[0].nme: unknown key"), std::string::npos) << out;
}

TEST(ErrorScreenTest, NamesTheFilePlaceAndReason) {
    World world;
    SceneProblems problems;
    for (int i = 0; i < 20; ++i) {
        problems.push_back(
            {"data/scenes/Bad.json", "objects[" + std::to_string(i) + "]", "unknown key \"nme\""});
    }
    ErrorScreen::show(world, "Bad", problems);
    GameObject* body = world.find("ErrorCanvas/Problems");
    ASSERT_NE(body, nullptr);
    const std::string& text = body->getComponent<Text>()->text;
    EXPECT_NE(text.find("data/scenes/Bad.json: objects[0]: unknown key \"nme\""),
              std::string::npos);
    EXPECT_NE(text.find("... and 8 more"), std::string::npos);
    EXPECT_NE(world.find("ErrorCanvas/Title")->getComponent<Text>()->text.find("\"Bad\""),
              std::string::npos);
}

TEST_F(HeadlessRun, ScreenshotWithoutADisplay) {
    std::ofstream(root_ / "data/scenes/Tiny.json") << R"({"objects": [
        {"name": "Sky", "components": [{"type": "RenderSettings", "skyColor": "#0000ff"}]},
        {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Red", "position": [0, 0, 5], "components": [{"type": "MeshRenderer",
          "primitive": "box", "size": [2, 2, 2], "material": {"color": "#ff0000",
          "emission": true, "emissionColor": "#ff0000"}}]}]})";
    std::string shot = (root_ / "shot.png").string();
    std::string out;
    ASSERT_EQ(run({"--scene", "Tiny", "--screenshot", shot, "--at", "0.5"}, out), 0);
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 1000u);
}

}  // namespace
}  // namespace bd

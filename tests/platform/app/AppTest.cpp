/*
 * Tests the program around the game: its command line, links, scene checks, error screen,
 * screenshots and run reports. Small parts are called directly. Scene runs go through GameApp
 * inside the test process, against a temporary data folder, with standard output captured; the
 * last program tests start the real executable and read its exit status and output. Across these
 * runs, status 0 means success, 1 a scene or data file that was refused, and 2 a command line that
 * was refused.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "ProgramRun.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/app/ErrorScreen.h"
#include "platform/app/FrameTimes.h"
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
using test::lastLine;
using test::ProgramRun;
using test::runProgram;

TEST(CommandLineTest, GoodAndBadCommandLines) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        // A part of the expected message, looked for inside the whole, so the rest of the wording
        // may change. It is not read for good command lines.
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
        {{"--autopilot", "fly"}, false, "expects park, stops or secret:NAME"},
        {{"--autopilot", "secret:"}, false, "expects park, stops or secret:NAME"},
        {{"--autopilot", "secret:City1CoinsByThePumps"}, true, ""},
        {{"--screenshot", "a.png"}, false, "needs --at"},
        {{"--headless=yes"}, false, "takes no value"},
        {{"--scene", "A", "--level", "2"}, false, "give one of them"},
        {{"--window", "2400x1080"}, true, ""},
        {{"--window=800X480"}, true, ""},
        {{"--window", "1280"}, false, "expects WIDTHxHEIGHT"},
        {{"--window", "0x720"}, false, "expects WIDTHxHEIGHT"},
        {{"--window", "1280x"}, false, "expects WIDTHxHEIGHT"},
        {{"--window", "x720"}, false, "expects WIDTHxHEIGHT"},
        {{"--window", "-1280x720"}, false, "expects WIDTHxHEIGHT"},
        {{"--window", "1280x720x2"}, false, "expects WIDTHxHEIGHT"},
        {{"--window", "12a0x720"}, false, "expects WIDTHxHEIGHT"},
        {{"--window", "9000x720"}, false, "from 1 to 8192"},
        {{"--window"}, false, "--window needs a value"},
        {{"--dev"}, true, ""},
        {{"--dev=yes"}, false, "takes no value"},
        {{"--data-dir", ""}, false, "--data-dir expects a value"},
        {{"--scene="}, false, "--scene expects a value"},
        {{"--check-scene", ""}, false, "--check-scene expects a value"},
    };
    // An empty error is the parser's sign of success, so each row first compares that with what it
    // expects and then, for a bad line, looks for the words.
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
    // No window was given here, so these are the defaults.
    EXPECT_EQ(p.options.windowWidth, 1280);
    EXPECT_EQ(p.options.windowHeight, 720);
    p = CommandLine::parse({"--window", "2048x1536"});
    EXPECT_EQ(p.options.windowWidth, 2048);
    EXPECT_EQ(p.options.windowHeight, 1536);
    EXPECT_FALSE(p.options.dev);
    EXPECT_TRUE(CommandLine::parse({"--headless", "--dev"}).options.dev);
    // An option missing from this list is not checked, so a new one has to be added here to keep
    // the help text in step.
    for (const char* opt : {"--headless", "--scene", "--data-dir", "--seed", "--max-seconds",
                            "--report", "--check-scene", "--window WxH", "--dev", "--help"}) {
        EXPECT_NE(CommandLine::usage().find(opt), std::string::npos) << opt;
    }
}

// hh counts 12 hours, so 15 becomes 03 and midnight becomes 12, while HH keeps 15. The tt mark
// follows the hour of the day whichever of the two is used. Milliseconds are padded to three
// digits: 45 gives 045.
TEST(LocalDateTimeTest, FormatsWithATwelveHourClock) {
    LocalDateTime t{2026, 3, 7, 15, 4, 9, 45};
    EXPECT_EQ(t.format("yyyyMMdd-hhmmss-fff"), "20260307-030409-045");
    EXPECT_EQ(t.format("HH:mm tt"), "15:04 PM");
    LocalDateTime midnight{2026, 12, 31, 0, 0, 0, 999};
    EXPECT_EQ(midnight.format("hh yy fff"), "12 26 999");
}

TEST(ApplicationTest, LinksOpenThroughAnArgumentVectorOnly) {
    std::vector<std::vector<std::string>> launched;
    // The replacement launcher records the arguments and starts nothing, so the test opens no
    // browser and can count what would have been launched.
    Application::setLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    EXPECT_TRUE(Application::openUrl("market://details?id=com.example.bus"));
    EXPECT_FALSE(Application::openUrl("https://example.com/a b;rm -rf ~"));
    EXPECT_FALSE(Application::openUrl("file:///etc/passwd"));
    EXPECT_FALSE(Application::openUrl("$(reboot)"));
    // Of the four links only the first reaches the launcher. The others, with a space and shell
    // characters, a file scheme or no scheme, are turned down before it.
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0],
              (std::vector<std::string>{"xdg-open", "market://details?id=com.example.bus"}));
    // This desktop build has no store: the rating page opens nothing.
    EXPECT_FALSE(Application::openStorePage("market://details?id=a", "https://apps.example/b"));
    EXPECT_EQ(launched.size(), 1u);
    // The launcher holds a reference to the local list, so it must be taken out before the list
    // goes out of scope.
    Application::setLauncher(nullptr);
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
}

// A whole headless run of a scene in a data folder of its own.
class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into this buffer, so it has to be a writable array and not
        // a string literal.
        char tmpl[] = "/tmp/bd-app-XXXXXX";
        root_ = mkdtemp(tmpl);
        fs::create_directories(root_ / "data/scenes");
        std::ofstream(root_ / "data/scenes.json") << R"({"startup": "Tiny", "scenes": ["Tiny"]})";
        std::ofstream(root_ / "data/scenes/Tiny.json") << R"({"objects": [{"name": "A"}]})";
        // Broken is left out of the scene list on purpose: it can be asked for by name, but a
        // check of everything does not count it.
        std::ofstream(root_ / "data/scenes/Broken.json") << R"({"objects": [{"nme": "A"}]})";
        DataPaths::setRoot((root_ / "data").string());
        // The template library is shared by the whole process, so templates kept from an earlier
        // test's folder are dropped before this one is read.
        TemplateLibrary::instance().clear();
    }
    // The root is changed before the folder is deleted, so later tests in this process do not keep
    // pointing at it.
    void TearDown() override {
        DataPaths::setRoot("");
        fs::remove_all(root_);
    }
    // Parses the arguments as the program would, runs the app to its end and returns its exit
    // status, with the standard output in out. The save folder lies under the temporary root and
    // is removed with it. A parse error is reported as a failure, but the run still goes on.
    int run(std::vector<std::string> args, std::string& out) {
        args.push_back("--data-dir");
        args.push_back((root_ / "save").string());
        ParsedCommandLine p = CommandLine::parse(args);
        EXPECT_TRUE(p.error.empty()) << p.error;
        std::stringstream capture;
        auto* old = std::cout.rdbuf(capture.rdbuf());
        int status = GameApp(p.options, GameHooks{}).run();
        // The old buffer goes back before capture is destroyed; otherwise std::cout would write
        // into a stream that no longer exists.
        std::cout.rdbuf(old);
        out = capture.str();
        return status;
    }
    fs::path root_;
};

TEST_F(HeadlessRun, RunsForTheGivenGameTimeAndReports) {
    std::string out;
    EXPECT_EQ(run({"--headless", "--max-seconds", "1", "--report"}, out), 0);
    // The whole output is parsed, so a stray line beside the report would fail here.
    auto report = nlohmann::json::parse(out);
    EXPECT_EQ(report["scene"], "Tiny");
    EXPECT_NEAR(report["gameTime"].get<double>(), 1.0, 1e-6);
    // The tiny scene has no level, so its state is null. The keys below must be there even so,
    // which lets a reader of the report rely on them.
    EXPECT_TRUE(report["state"].is_null());
    for (const char* key :
         {"scene", "state", "failReason", "level", "coins", "earnedCoins", "stars", "crashes",
          "passengersOnBoard", "fuel", "busSpeed", "busPosition", "gameTime"}) {
        EXPECT_TRUE(report.contains(key)) << key;
    }
}

// The check of everything builds every template file too, and counts a broken scene list.
TEST_F(HeadlessRun, TheCheckOfAllCoversTemplatesAndTheSceneList) {
    fs::create_directories(root_ / "data/templates/parts");
    std::ofstream(root_ / "data/templates/Good.json") << R"({"name": "G"})";
    // The misspelt key lies in a subfolder, which shows that the check goes down into nested
    // template folders and names the file by its path there.
    std::ofstream(root_ / "data/templates/parts/Wheel.json")
        << R"({"name": "W", "sacle": [1, 1, 1]})";
    std::string out;
    EXPECT_EQ(run({"--check-scene", "all"}, out), 1);
    EXPECT_NE(out.find("Tiny: ok"), std::string::npos) << out;
    EXPECT_NE(out.find("templates/Good: ok"), std::string::npos) << out;
    EXPECT_NE(out.find("parts/Wheel.json: {W}.sacle: unknown key"), std::string::npos) << out;
    // The misspelt template key is the one problem; the unlisted Broken scene would have made it
    // two.
    EXPECT_NE(out.find("1 problem found"), std::string::npos) << out;
    // With the bad template gone the same folder passes, so the failure above came from that file
    // alone.
    fs::remove(root_ / "data/templates/parts/Wheel.json");
    EXPECT_EQ(run({"--check-scene", "all"}, out), 0) << out;

    const char* brokenLists[] = {
        R"({"startup": "Tiny", "scenes": ["Ti)",          // cut off
        R"({"startup": "Tiny", "scenes": ["Tiny", 7]})",  // an entry that is not a name
        R"({"startup": "Tiny", "scenes": "Tiny"})",
    };
    for (const char* list : brokenLists) {
        // Opening the stream cuts the file to nothing first, so each broken list fully replaces
        // the one before.
        std::ofstream(root_ / "data/scenes.json") << list;
        EXPECT_EQ(run({"--check-scene", "all"}, out), 1) << list << "\n" << out;
        EXPECT_NE(out.find("scenes.json"), std::string::npos) << list << "\n" << out;
    }
}

TEST_F(HeadlessRun, ARefusedSceneAndTheSceneCheck) {
    std::string out;
    // An unreadable scene ends a headless run with status 1, and does not leave it running to its
    // time limit.
    EXPECT_EQ(run({"--headless", "--scene", "Broken", "--max-seconds", "1"}, out), 1);
    EXPECT_EQ(run({"--check-scene", "Tiny"}, out), 0);
    EXPECT_NE(out.find("Tiny: ok"), std::string::npos);
    EXPECT_EQ(run({"--check-scene", "Broken"}, out), 1);
    EXPECT_NE(out.find("Broken.json: objects[0].nme: unknown key"), std::string::npos) << out;
}

// A scene named on the command line is a name in the scenes folder, never a path out of it.
TEST_F(HeadlessRun, SceneNamesThatLeaveTheScenesFolderAreRefused) {
    // The first name would lead to a file that exists, so it has to be refused for its form and
    // not because nothing is found. The others are an absolute path and one that climbs out from
    // inside a name.
    for (const char* name : {"../scenes/Tiny", "/etc/passwd", "Tiny/../../Tiny"}) {
        SCOPED_TRACE(name);
        std::string out;
        EXPECT_EQ(run({"--headless", "--scene", name, "--max-seconds", "1"}, out), 1);
        EXPECT_EQ(run({"--check-scene", name}, out), 1);
        EXPECT_NE(out.find("is not a scene name"), std::string::npos) << out;
    }
}

TEST(ErrorScreenTest, NamesTheFilePlaceAndReason) {
    World world;
    SceneProblems problems;
    // Twenty problems are more than the screen lists: twelve are shown and the remaining eight are
    // summed up in the last line.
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
    // Overwrites the fixture's scene with one that has something to draw: a blue sky and a glowing
    // red box five units along z from a camera at the origin. Emission gives the box its colour
    // without a light.
    std::ofstream(root_ / "data/scenes/Tiny.json") << R"({"objects": [
        {"name": "Sky", "components": [{"type": "RenderSettings", "skyColor": "#0000ff"}]},
        {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Red", "position": [0, 0, 5], "components": [{"type": "MeshRenderer",
          "primitive": "box", "size": [2, 2, 2], "material": {"color": "#ff0000",
          "emission": true, "emissionColor": "#ff0000"}}]}]})";
    std::string shot = (root_ / "shot.png").string();
    std::string out;
    // A screenshot run needs no --headless, and here it ends by itself with status 0 once the
    // picture is taken.
    ASSERT_EQ(run({"--scene", "Tiny", "--screenshot", shot, "--at", "0.5"}, out), 0);
    ASSERT_TRUE(fs::exists(shot));
    // Checks that a picture of some substance was written; its colours are not compared.
    EXPECT_GT(fs::file_size(shot), 1000u);
}

// The width and height a PNG file's header gives; zero when it is no PNG.
std::pair<int, int> pngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    // A PNG starts with eight signature bytes, with P as the second, followed by the IHDR chunk,
    // whose type begins at byte 12. A file shorter than 24 bytes fails the read and gives zero as
    // well.
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[12] != 'I') {
        return {0, 0};
    }
    // PNG stores its numbers with the highest byte first: the bytes 0, 0, 5, 0 give 5 x 256 =
    // 1280.
    auto be = [&](int at) { return h[at] << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]; };
    return {be(16), be(20)};
}

TEST_F(HeadlessRun, ScreenshotHasTheWindowSize) {
    struct Case {
        const char* window;
        int width, height;
    };
    const Case cases[] = {{nullptr, 1280, 720},
                          {"800x480", 800, 480},
                          {"1920x1080", 1920, 1080},
                          {"2400x1080", 2400, 1080},
                          {"2048x1536", 2048, 1536}};
    for (const Case& c : cases) {
        std::string shot = (root_ / "shot.png").string();
        // The picture of the previous case has to go, or a run that wrote nothing could be
        // measured by the old file.
        fs::remove(shot);
        std::vector<std::string> args = {"--scene", "Tiny", "--screenshot", shot, "--at", "0.1"};
        // A null window leaves the option out, which tests the default size of 1280 by 720.
        if (c.window) {
            args.push_back("--window");
            args.push_back(c.window);
        }
        std::string out;
        ASSERT_EQ(run(args, out), 0) << (c.window ? c.window : "default");
        EXPECT_EQ(pngSize(shot), std::make_pair(c.width, c.height))
            << (c.window ? c.window : "default");
    }
}

// A wrong window size ends the program with status 2 and a message, before anything starts.
TEST(ProgramTest, ABadWindowSizeExitsWithStatusTwo) {
    for (const char* size : {"0x0", "wide", "1280x720x1"}) {
        ProgramRun r = runProgram("", std::string("--headless --window ") + size, true);
        EXPECT_EQ(r.status, 2) << size << ": " << r.out;
        EXPECT_NE(r.out.find("--window expects WIDTHxHEIGHT"), std::string::npos) << r.out;
    }
}

// A level or a bus the game does not have is refused with status 2, and nothing is stored.
TEST(ProgramTest, ALevelOrBusTheGameDoesNotHaveExitsWithStatusTwo) {
    // The process id keeps test programs running side by side apart. The folder is only named
    // here, not created, so that its absence at the end means something.
    const fs::path dir =
        fs::temp_directory_path() / ("busdriver-app-bus-" + std::to_string(::getpid()));
    const std::string data = " --data-dir '" + dir.string() + "'";
    const std::string prefix = "BUSDRIVER_DATA='" + std::string(BD_SOURCE_DIR) + "/data'";
    // The numbers 46 and 5 lie one past the last level and bus. In the --data-dir '' row a good
    // folder follows later on the same command line, and must not make up for the empty one.
    const std::pair<const char*, const char*> cases[] = {
        {"--level 46", "--level expects a level from 1 to 45"},
        {"--bus 99", "--bus expects a bus from 0 to 4"},
        {"--level 2 --bus 5", "--bus expects a bus from 0 to 4"},
        {"--data-dir ''", "--data-dir expects a value"},
        {"--scene ''", "--scene expects a value"},
        {"--check-scene ''", "--check-scene expects a value"},
    };
    for (const auto& [args, words] : cases) {
        ProgramRun r =
            runProgram(prefix, std::string("--headless --max-seconds 0.1 ") + args + data, true);
        EXPECT_EQ(r.status, 2) << args << ": " << r.out;
        EXPECT_NE(r.out.find(words), std::string::npos) << args << ": " << r.out;
    }
    EXPECT_FALSE(fs::exists(dir));  // refused before the store was opened
    fs::remove_all(dir);
}

// A run in a window reports the level's values as a headless run does, and adds its frame
// times. The window opens on the offscreen video driver, so no display is needed.
TEST(ProgramTest, AWindowedRunReportsTheLevel) {
    char tmpl[] = "/tmp/bd-app-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const std::string env = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen";
    // The text ends with --data-dir so that each run can add a folder of its own; with a shared
    // one, what the first run saved could change the second.
    const std::string args = "--level 1 --max-seconds 1 --report --window 800x480 --data-dir ";
    // Mesa behind the offscreen video driver keeps a few bytes past its unloading, which a
    // sanitizer build would count as the program's leak; the headless run is leak-checked.
    ProgramRun windowed =
        runProgram(env + " ASAN_OPTIONS=detect_leaks=0", args + "'" + (dir / "w").string() + "'");
    ProgramRun headless = runProgram(env, "--headless " + args + "'" + (dir / "h").string() + "'");
    // The folders are removed before the assertions, which would leave the test early on a
    // failure. The output is already in memory.
    fs::remove_all(dir);
    ASSERT_EQ(windowed.status, 0) << windowed.out;
    ASSERT_EQ(headless.status, 0) << headless.out;
    nlohmann::json w = lastLine(windowed.out);
    nlohmann::json h = lastLine(headless.out);
    ASSERT_TRUE(w.is_object()) << windowed.out;
    ASSERT_TRUE(h.is_object()) << headless.out;
    EXPECT_EQ(w["scene"], "City1");
    EXPECT_EQ(w["level"], 1);
    EXPECT_EQ(w["stars"], 3);
    EXPECT_TRUE(w["state"].is_string()) << w.dump();
    EXPECT_TRUE(w["busPosition"].is_array()) << w.dump();
    ASSERT_TRUE(w["fuel"].is_number()) << w.dump();
    // Figures are printed as short decimals (four places for the fuel).
    const double fuel = w["fuel"].get<double>();
    EXPECT_EQ(fuel, std::round(fuel * 10000) / 10000) << w.dump();
    // Goes through the headless report and asks that the windowed one has every key, with null in
    // the same places. The values are not compared, since a windowed run need not step its frames
    // in the same way.
    for (auto& [key, value] : h.items()) {
        EXPECT_TRUE(w.contains(key)) << key;
        EXPECT_EQ(w[key].is_null(), value.is_null()) << key << ": " << w.dump();
    }
    // Only the windowed run counts its frames.
    EXPECT_FALSE(h.contains("frames"));
    ASSERT_TRUE(w["frames"].is_object()) << w.dump();
    EXPECT_GT(w["frames"]["count"].get<int>(), 0);
    for (const char* key : {"medianMs", "p95Ms", "p99Ms", "maxMs"}) {
        EXPECT_GT(w["frames"][key].get<double>(), 0) << key;
    }
    // A median above the longest frame would mean that the times were not sorted or were counted
    // wrongly.
    EXPECT_LE(w["frames"]["medianMs"].get<double>(), w["frames"]["maxMs"].get<double>());
}

TEST(FrameTimesTest, PercentilesByNearestRank) {
    FrameTimes none;
    // With no frames every figure is zero, so a report can be written even when nothing was drawn.
    EXPECT_EQ(none.summary().dump(),
              R"({"count":0,"medianMs":0.0,"p95Ms":0.0,"p99Ms":0.0,"maxMs":0.0})");
    FrameTimes t;
    // Nearest rank picks a time that was really measured: of 100 values the 95th percentile is the
    // 95th smallest, 95 ms, with nothing interpolated. Adding them from the highest down shows
    // that the order of arrival does not matter.
    for (int i = 100; i >= 1; --i) t.add(i);  // 1..100 ms, in any order
    t.add(-1);                                // not a time: left out
    EXPECT_EQ(t.count(), 100);
    EXPECT_DOUBLE_EQ(t.percentile(0.5), 50);
    EXPECT_DOUBLE_EQ(t.percentile(0.95), 95);
    EXPECT_DOUBLE_EQ(t.percentile(0.99), 99);
    EXPECT_DOUBLE_EQ(t.longest(), 100);
    FrameTimes one;
    // A single frame is its own percentile at any rank, and the summary rounds to two decimals:
    // 16.666 becomes 16.67.
    one.add(16.666);
    EXPECT_EQ(one.summary()["p99Ms"], 16.67);
}

}  // namespace
}  // namespace bd

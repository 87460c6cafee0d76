// The developer keys in the program itself: a development run of the first city saves a
// screenshot at twice the window's size into the pictures folder its environment names, drawn
// offscreen, and F1 ends it; an ordinary run does neither.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/ProgramRun.h"

namespace bd {
namespace {

namespace fs = std::filesystem;

// The width and height in a PNG file's header; zero when it is no PNG.
std::pair<int, int> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[12] != 'I') return {};
    auto be = [&](int at) { return h[at] << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]; };
    return {be(16), be(20)};
}

TEST(DebugToolsRun, ADevelopmentRunSavesAScreenshotAndQuitsOnF1) {
    const fs::path home = fs::temp_directory_path() / ("bd-devrun-" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home / ".config");
    std::ofstream(home / ".config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Shots\"\n";
    std::ofstream(home / "keys.json") << R"([
        {"at": 0.5, "key": "Delete", "state": "down"},
        {"at": 0.6, "key": "Return", "state": "down"},
        {"at": 0.7, "key": "Return", "state": "up"},
        {"at": 0.8, "key": "Delete", "state": "up"},
        {"at": 1.5, "key": "F1", "state": "down"}])";
    const std::string prefix = "cd '" + home.string() + "' && HOME='" + home.string() +
                               "' XDG_CONFIG_HOME= SDL_AUDIODRIVER=dummy";
    const std::string args =
        "--headless --level 1 --window 480x270 --max-seconds 3 --report "
        "--data-dir save --input keys.json";

    test::ProgramRun plain = test::runProgram(prefix, args);
    ASSERT_EQ(plain.status, 0) << plain.out;
    EXPECT_DOUBLE_EQ(test::lastLine(plain.out).value("gameTime", 0.0), 3.0) << plain.out;
    EXPECT_FALSE(fs::exists(home / "Shots"));

    test::ProgramRun dev = test::runProgram(prefix, args + " --dev");
    ASSERT_EQ(dev.status, 0) << dev.out;
    EXPECT_LT(test::lastLine(dev.out).value("gameTime", 9.0), 2.0) << dev.out;  // F1
    std::vector<fs::path> shots;
    if (fs::is_directory(home / "Shots")) {
        for (const auto& e : fs::directory_iterator(home / "Shots")) shots.push_back(e.path());
    }
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].filename().string().rfind("Screenshot_", 0), 0u);
    EXPECT_EQ(pngSize(shots[0]), std::make_pair(960, 540));
    EXPECT_GT(fs::file_size(shots[0]), 20000u);  // a drawn city, not an empty picture
    fs::remove_all(home);
}

}  // namespace
}  // namespace bd

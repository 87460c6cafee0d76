#pragma once
// The command line of the game, the contract that tests and scripts use. A wrong option is
// refused with a message naming it; the caller exits with status 2.
#include <cstdint>
#include <string>
#include <vector>

namespace bd {

struct Options {
    bool headless = false;
    std::string scene;    // start in this scene instead of the start-up scene
    int level = -1;       // start the scene that plays this level
    int bus = -1;         // bus selected for this run
    std::string dataDir;  // where the save store lives
    std::uint64_t seed = 1;
    double maxSeconds = -1;    // stop after this much game time; < 0: no limit
    std::string inputFile;     // a timed input script
    std::string autopilot;     // "park" or "stops"
    std::string screenshot;    // PNG file to write
    double screenshotAt = -1;  // game time of the screenshot
    bool report = false;       // print one JSON line at exit
    std::string checkScene;    // a scene name or "all"
    int windowWidth = 1280;    // the window's size, and an offscreen screenshot's, in pixels
    int windowHeight = 720;
    bool dev = false;  // a development run: the developer console and keys act
    bool help = false;
};

struct ParsedCommandLine {
    Options options;
    std::string error;  // empty when the command line is good
};

class CommandLine {
public:
    // The largest window side accepted: enough for an 8K display, small enough to draw
    // offscreen.
    static constexpr int kMaxWindowSide = 8192;

    static ParsedCommandLine parse(const std::vector<std::string>& args);  // without argv[0]
    static std::string usage();
};

}  // namespace bd

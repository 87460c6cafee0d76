/*
 * Builds the briefing text and holds one program-wide switch for showing it; `forRun` only judges
 * a run, and its answer takes effect when passed to `setEnabled`.
 */
#include "level/LevelBriefing.h"

#include <cmath>
#include <cstdio>

#include "platform/app/CommandLine.h"

namespace bd::LevelBriefing {

namespace {
bool briefs = false;
}

bool enabled() {
    return briefs;
}

void setEnabled(bool on) {
    briefs = on;
}

bool forRun(const Options& run) {
    return !run.headless && run.screenshot.empty() && run.autopilot.empty();
}

std::string text(int level, int targetCoins, float seconds) {
    std::string goal = targetCoins > 0
                           ? "Pick up passengers at the stops until you have earned " +
                                 std::to_string(targetCoins) + " coins, or park in the marked bay."
                           : "Park the bus in the marked bay.";
    return "Level " + std::to_string(level) + "\n" + goal + "\nYou have " + clock(seconds) + ".";
}

std::string clock(float seconds) {
    // Part seconds are dropped, so 119.9 reads "1:59"; zero, negative and NaN times fail the
    // comparison and read "0:00".
    const int whole = seconds > 0 ? static_cast<int>(std::floor(seconds)) : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", whole / 60, whole % 60);
    return buf;
}

}  // namespace bd::LevelBriefing

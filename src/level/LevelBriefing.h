#pragma once
// What a level tells the player before it starts: its goal and its time, shown in the message
// dialog while the bus waits. A player's run shows it, and the first drive's hints with it;
// headless runs and the driver bot go without, as nobody reads them.
#include <string>

namespace bd {
struct Options;
}

namespace bd::LevelBriefing {

// Whether this run briefs the player; off until the program turns it on for a player's run.
bool enabled();
void setEnabled(bool on);
// A run at the window without the driver bot is a player's; a headless or screenshot run,
// or one the driver bot plays, is not.
bool forRun(const Options& run);

// The briefing of a level: its number, its goal (passengers up to `targetCoins`, or the
// marked bay; the bay alone when the level has no coin target) and its time.
std::string text(int level, int targetCoins, float seconds);

// A countdown as minutes and seconds, "2:00" for 120 s; never below "0:00".
std::string clock(float seconds);

}  // namespace bd::LevelBriefing

#pragma once
// The one table of the values the game stores: for every key, and every key family, the
// range its values may take. The store reads a value outside its range as the reader's
// default, with a warning; a Part's own rule stays with its reader (the traffic uses at
// least 1 car whatever "TrafficDensity" holds below that).
#include <vector>

#include "platform/store/SaveStore.h"

namespace bd {

struct SavedRanges {
    // Levels are numbered 1 to 45; completing the last one also unlocks "level 46".
    static constexpr int kFirstLevel = 1;
    static constexpr int kLastLevel = 45;

    static std::vector<SaveStore::ValueRange> table();
    // Whether n may name a level in a key ("LevelStars_L" + n): 1 to 46.
    static bool isLevelKeyNumber(int n) { return n >= kFirstLevel && n <= kLastLevel + 1; }
};

}  // namespace bd

#pragma once
// The local date and time, and its formatting with the patterns the game uses:
// yyyy yy MM dd HH (24-hour) hh (12-hour) mm ss fff tt (AM/PM); other characters stay as they
// are. "yyyyMMdd-hhmmss-fff" names screenshots.
#include <string>

namespace bd {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;

    static LocalDateTime now();
    std::string format(const std::string& pattern) const;
};

}  // namespace bd

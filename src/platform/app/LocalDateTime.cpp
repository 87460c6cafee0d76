/*
 * Takes one reading of the system clock, splits it into local calendar fields, and formats them by
 * scanning a pattern left to right, swapping each token it recognises for its value.
 */
#include "platform/app/LocalDateTime.h"

#include <chrono>
#include <cstring>
#include <ctime>

namespace bd {

LocalDateTime LocalDateTime::now() {
    using namespace std::chrono;
    // Seconds and milliseconds both come from this one reading, so they belong to the same
    // instant.
    auto t = system_clock::now();
    std::time_t secs = system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    LocalDateTime d;
    // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec;
    d.millisecond =
        static_cast<int>(duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000);
    return d;
}

namespace {
std::string padded(int v, int width) {
    std::string s = std::to_string(v);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}
}  // namespace

std::string LocalDateTime::format(const std::string& pattern) const {
    std::string out;
    std::size_t i = 0;
    auto starts = [&](const char* token) {
        // Near the end of the pattern fewer characters than the token are compared, so a cut-off
        // token simply fails to match.
        return pattern.compare(i, std::strlen(token), token) == 0;
    };
    while (i < pattern.size()) {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        int hour12 = hour % 12 == 0 ? 12 : hour % 12;
        // The longer token is tried first; otherwise yyyy would match yy twice and 2024 would come
        // out as 2424.
        if (starts("yyyy")) {
            out += padded(year, 4), i += 4;
        } else if (starts("yy")) {
            out += padded(year % 100, 2), i += 2;
        } else if (starts("MM")) {
            out += padded(month, 2), i += 2;
        } else if (starts("dd")) {
            out += padded(day, 2), i += 2;
        } else if (starts("HH")) {
            out += padded(hour, 2), i += 2;
        } else if (starts("hh")) {
            out += padded(hour12, 2), i += 2;
        } else if (starts("mm")) {
            out += padded(minute, 2), i += 2;
        } else if (starts("ss")) {
            out += padded(second, 2), i += 2;
        } else if (starts("fff")) {
            out += padded(millisecond, 3), i += 3;
        } else if (starts("tt")) {
            out += hour < 12 ? "AM" : "PM", i += 2;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

}  // namespace bd

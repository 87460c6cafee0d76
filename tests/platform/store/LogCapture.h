#pragma once
// Collects what is logged while it lives, then gives the log back to stderr.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace bd::test {

class LogCapture {
public:
    LogCapture() {
        Log::setSink([this](LogLevel level, std::string_view text) {
            lines_.emplace_back(level, std::string(text));
        });
    }
    ~LogCapture() { Log::setSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> at(LogLevel level) const {
        std::vector<std::string> found;
        for (const auto& [lineLevel, text] : lines_) {
            if (lineLevel == level) found.push_back(text);
        }
        return found;
    }

private:
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

}  // namespace bd::test

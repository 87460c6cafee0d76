/*
 * Filters messages by a switch and a minimum level, then passes each survivor to the installed
 * sink or prints it to stderr. warningAlways() skips the filter. Switch, level and sink are
 * process-wide and unlocked.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace bd {

namespace {
bool gEnabled = true;
LogLevel gMinimum = LogLevel::Info;
Log::Sink gSink;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "log";
}
}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    // Errors bypass both tests, even with the log switched off.
    if (level != LogLevel::Error && (!gEnabled || level < gMinimum)) return;
    writeAlways(level, text);
}

void Log::warningAlways(std::string_view text) {
    writeAlways(LogLevel::Warning, text);
}

void Log::writeAlways(LogLevel level, std::string_view text) {
    if (gSink) {
        gSink(level, text);
        return;
    }
    // A string_view need not end in a zero byte, so its length goes in as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()),
                 text.data());
}

void Log::setEnabled(bool on) {
    gEnabled = on;
}
bool Log::enabled() {
    return gEnabled;
}
void Log::setMinimumLevel(LogLevel level) {
    gMinimum = level;
}
void Log::setSink(Sink sink) {
    gSink = std::move(sink);
}

}  // namespace bd

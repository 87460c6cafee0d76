#pragma once
// The engine's log: four levels, one switch that silences it (the level controller turns it
// off when a level starts), and a replaceable sink so tests can read what was logged.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace bd {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void write(LogLevel level, std::string_view text);

    static void debug(std::string_view text) { write(LogLevel::Debug, text); }
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    // A warning written even while the log is switched off: a saved value the game had to
    // replace, which a player or a tester must be able to find.
    static void warningAlways(std::string_view text);

    // Joins its arguments with operator<< into one line.
    template <class... Args>
    static std::string cat(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }

    // Off: nothing below Error is written. Errors always go out, so a refused scene file or
    // a damaged store is never silent.
    static void setEnabled(bool on);
    static bool enabled();
    static void setMinimumLevel(LogLevel level);
    // Replaces the sink (stderr by default); an empty function restores stderr.
    static void setSink(Sink sink);

private:
    static void writeAlways(LogLevel level, std::string_view text);
};

}  // namespace bd

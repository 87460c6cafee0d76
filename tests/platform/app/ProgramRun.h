#pragma once
// Runs the built program as a player or a script would, and reads what it printed.
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace bd::test {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out;  // its output stream (and its error stream when asked for)
};

// `prefix` goes in front of the command (a `cd` and environment settings), `args` after the
// program's path; both are shell text that the caller writes.
inline ProgramRun runProgram(const std::string& prefix, const std::string& args,
                             bool withErrors = false) {
    std::string command = prefix + " '" + BD_BINARY_DIR + "/busdriver' " + args;
    if (withErrors) command += " 2>&1";
    ProgramRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) r.out.append(buf, n);
    int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The last line of a run's output read as JSON (the report line); discarded when it is none.
inline nlohmann::json lastLine(const std::string& out) {
    std::size_t end = out.find_last_not_of('\n');
    if (end == std::string::npos) return nlohmann::json::value_t::discarded;
    std::size_t start = out.rfind('\n', end);
    start = start == std::string::npos ? 0 : start + 1;
    return nlohmann::json::parse(out.substr(start, end + 1 - start), nullptr, false);
}

}  // namespace bd::test

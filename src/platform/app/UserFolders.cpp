#include "platform/app/UserFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace bd {

namespace {
namespace fs = std::filesystem;

std::string absoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && fs::path(v).is_absolute() ? std::string(v) : std::string();
}

// The value of `key` in a user-dirs file: a line KEY="VALUE", where VALUE is "$HOME" or
// "$HOME/..." (inside the home folder) or an absolute path; backslashes quote the next
// character. Anything else is not a folder the desktop would use, and is passed over.
std::optional<std::string> userDir(std::istream& in, const std::string& key,
                                   const std::string& home) {
    std::optional<std::string> found;
    std::string line;
    while (std::getline(in, line)) {
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size() + 2, key + "=\"") != 0)
            continue;
        std::string value;
        bool closed = false;
        for (std::size_t i = start + key.size() + 2; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        if (!closed) continue;
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            if (home.empty()) continue;
            found = home + value.substr(5);
        } else if (fs::path(value).is_absolute()) {
            found = value;
        }
    }
    return found;  // the last good line counts, as when the shell reads the file
}
}  // namespace

std::string UserFolders::pictures() {
    const std::string home = absoluteEnv("HOME");
    std::string config = absoluteEnv("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (!config.empty()) {
        std::ifstream in(fs::path(config) / "user-dirs.dirs");
        if (in) {
            if (std::optional<std::string> dir = userDir(in, "XDG_PICTURES_DIR", home)) return *dir;
        }
    }
    return home.empty() ? std::string() : home + "/Pictures";
}

bool UserFolders::make(const std::string& dir, std::string& error) {
    if (dir.empty()) {
        error = "there is no home folder (HOME is not set)";
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (fs::is_directory(dir)) return true;
    error = "cannot make the folder " + dir + (ec ? ": " + ec.message() : ": it is not a folder");
    return false;
}

}  // namespace bd

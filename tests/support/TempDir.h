#pragma once
// Folders for tests under the system's temporary directory, removed with everything in them
// when they go: a TempDir when its test ends, a program's folder when the program exits.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bd::test {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "bd-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// One folder for the whole test program, made at the first call and removed when the
// program exits. A store opened in it afterwards is closed before the folder goes: statics
// are destroyed in the reverse order of their making.
inline const TempDir& programTempDir(const std::string& prefix) {
    static const TempDir dir(prefix);
    return dir;
}

}  // namespace bd::test

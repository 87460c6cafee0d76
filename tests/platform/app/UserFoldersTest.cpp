// The pictures folder as the desktop's user-dirs file names it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/UserFolders.h"

namespace bd {
namespace {

namespace fs = std::filesystem;

// Runs with HOME and XDG_CONFIG_HOME set for the test, and puts them back afterwards.
class UserFoldersTest : public ::testing::Test {
protected:
    // The pid in the folder name keeps test processes that run at the same time apart, and the
    // first remove_all clears what an earlier process with the same pid left. Both variables must
    // be kept before they are changed, or TearDown would restore the test's own values.
    // XDG_CONFIG_HOME is unset so that the lookup falls back to .config under the new home.
    void SetUp() override {
        home_ = fs::temp_directory_path() / ("bd-folders-" + std::to_string(getpid()));
        fs::remove_all(home_);
        fs::create_directories(home_ / ".config");
        keep("HOME", oldHome_);
        keep("XDG_CONFIG_HOME", oldConfig_);
        setenv("HOME", home_.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        restore("HOME", oldHome_);
        restore("XDG_CONFIG_HOME", oldConfig_);
        fs::remove_all(home_);
    }
    void userDirs(const fs::path& config, const std::string& text) {
        fs::create_directories(config);
        std::ofstream(config / "user-dirs.dirs") << text;
    }
    // The flag tells an unset variable from one set to an empty text. The null check is needed
    // because a std::string cannot be built from a null pointer.
    static void keep(const char* name, std::pair<bool, std::string>& out) {
        const char* v = getenv(name);
        out = {v != nullptr, v ? v : ""};
    }
    // A variable that was unset before is unset again, not left as an empty text.
    static void restore(const char* name, const std::pair<bool, std::string>& v) {
        if (v.first)
            setenv(name, v.second.c_str(), 1);
        else
            unsetenv(name);
    }
    fs::path home_;
    std::pair<bool, std::string> oldHome_, oldConfig_;
};

TEST_F(UserFoldersTest, ThePicturesLineOfTheUserDirsFile) {
    const std::string h = home_.string();
    // Each case pairs the file's text with the folder expected from it. In the quoted name the
    // file itself holds backslash-quote pairs, and the result has the bare quotes. A line that
    // cannot be used gives Pictures under the home folder, and of two usable lines the later one
    // wins.
    struct Case {
        const char* file;  // null: no user-dirs file
        std::string pictures;
    } cases[] = {
        {nullptr, h + "/Pictures"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", h + "/Bilder"},
        {"  XDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots"},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Best\\\" Shots\"\n", h + "/My \"Best\" Shots"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", h},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", h + "/Pictures"},      // not absolute: passed over
        {"XDG_PICTURES_DIR=\"$HOME/Unclosed\n", h + "/Pictures"},  // no closing quote
        {"# XDG_PICTURES_DIR=\"/commented\"\n", h + "/Pictures"},
        {"XDG_PICTURES_DIR=\"/first\"\nXDG_PICTURES_DIR=\"/second\"\n", "/second"},
    };
    for (const Case& c : cases) {
        // Each case starts without a file, so a null case would see none wherever it stood in the
        // table.
        fs::remove(home_ / ".config/user-dirs.dirs");
        if (c.file) userDirs(home_ / ".config", c.file);
        EXPECT_EQ(UserFolders::pictures(), c.pictures) << (c.file ? c.file : "no file");
    }
}

TEST_F(UserFoldersTest, TheConfigFolderCanBeMovedAndTheFolderIsMadeWhenMissing) {
    // Both config folders hold a file, each naming a different folder, so the result shows which
    // one was read.
    userDirs(home_ / ".config", "XDG_PICTURES_DIR=\"$HOME/Old\"\n");
    userDirs(home_ / "elsewhere", "XDG_PICTURES_DIR=\"$HOME/New/Shots\"\n");
    setenv("XDG_CONFIG_HOME", (home_ / "elsewhere").c_str(), 1);
    const std::string dir = UserFolders::pictures();
    EXPECT_EQ(dir, (home_ / "New/Shots").string());
    std::string error;
    // Neither New nor Shots exists yet, so make() has to create the parent as well.
    EXPECT_TRUE(UserFolders::make(dir, error)) << error;
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(UserFolders::make(dir, error)) << "an existing folder is fine";

    // A plain file already stands at the path, so no folder can be made there.
    std::ofstream(home_ / "file") << "x";
    EXPECT_FALSE(UserFolders::make((home_ / "file").string(), error));
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;

    // With no home and no config folder, pictures() has nothing to build on and returns an empty
    // path, which make() turns down with its own message. TearDown sets both variables back.
    unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(UserFolders::pictures(), "");
    EXPECT_FALSE(UserFolders::make("", error));
    EXPECT_NE(error.find("no home folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace bd

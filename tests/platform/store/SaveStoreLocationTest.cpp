/*
 * Checks where the save store puts its file and how it behaves when that file cannot be created or
 * written. The fixture saves the two environment variables before each test and restores them
 * afterwards, because the environment belongs to the whole process. The path cases only ask for
 * the default directory, while the others open real stores in temporary directories and look at
 * both the store's answers and what is left on disk. The read-only case runs its store in a forked
 * child, which reports through its exit code.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/Files.h"
#include "platform/store/LogCapture.h"
#include "platform/store/SaveStore.h"
#include "support/TempDir.h"

namespace bd {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;

// Gives XDG_DATA_HOME and HOME back as they were.
class SaveStoreLocation : public ::testing::Test {
protected:
    void SetUp() override {
        xdg_ = read("XDG_DATA_HOME");
        home_ = read("HOME");
    }
    void TearDown() override {
        set("XDG_DATA_HOME", xdg_ ? xdg_->c_str() : nullptr);
        set("HOME", home_ ? home_->c_str() : nullptr);
    }

    // Copies the value, since the pointer from getenv may go stale once setenv changes the
    // variable. An unset variable gives nullopt, which keeps it apart from one set to an empty
    // string.
    static std::optional<std::string> read(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    // A null value removes the variable, so TearDown leaves unset what was unset before and the
    // table below can ask for a missing variable.
    static void set(const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

private:
    std::optional<std::string> xdg_;
    std::optional<std::string> home_;
};

TEST_F(SaveStoreLocation, TheDataDirectoryFollowsXdgThenHome) {
    struct Case {
        const char* name;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // The first usable variable wins: with XDG "data" and HOME "/home/ana", the relative XDG path
    // is passed over and the result is built from HOME. A trailing slash must not double up in the
    // result.
    const std::vector<Case> cases = {
        {"XDG set", "/srv/data", "/home/ana", "/srv/data/busdriver"},
        {"XDG with a trailing slash", "/srv/data/", "/home/ana", "/srv/data/busdriver"},
        {"XDG relative is ignored", "data", "/home/ana", "/home/ana/.local/share/busdriver"},
        {"XDG empty is ignored", "", "/home/ana", "/home/ana/.local/share/busdriver"},
        {"HOME only", nullptr, "/home/ana", "/home/ana/.local/share/busdriver"},
        {"HOME relative", nullptr, "ana", ""},
        {"neither", nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(SaveStore::defaultDataDir(), c.expected);
    }
}

TEST_F(SaveStoreLocation, AGivenDirectoryIsCreatedAndHoldsSaveDb) {
    TempDir root;
    // Neither "a" nor "a/b" exists yet, so the store has to create the whole chain of parents.
    const std::string dir = root / "a/b/busdriver";
    SaveStore store(dir);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.filePath(), dir + "/save.db");
    EXPECT_TRUE(fs::is_regular_file(dir + "/save.db"));
}

TEST_F(SaveStoreLocation, WithoutAUsableFileTheStoreWorksInMemory) {
    struct Case {
        const char* name;
        // Runs before the store opens, and sets up the obstacle inside the temporary directory.
        std::function<std::string(const TempDir&)> prepare;  // returns the data directory
        int entriesLeft;  // what the temporary directory holds afterwards
    };
    const std::vector<Case> cases = {
        {"no data directory", [](const TempDir&) { return std::string(); }, 0},
        {"the directory cannot be created",
         [](const TempDir& root) {
             // A regular file stands where a parent directory is needed, so creating
             // "blocker/busdriver" fails whoever runs the test, root included.
             test::writeFile(root / "blocker", "a file, not a directory");
             return root / "blocker/busdriver";
         },
         1},
        {"save.db is a directory",
         [](const TempDir& root) {
             fs::create_directory(root / "save.db");
             return root.path();
         },
         2},  // and save.lock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        const std::string dir = c.prepare(root);
        // Must exist before the store, because the error is logged while the store opens or at a
        // later write, and the count below covers both.
        LogCapture log;
        SaveStore store(dir);
        EXPECT_FALSE(store.isPersistent());
        store.setInt("lives", 3);
        store.setFloat("volume", 0.5f);
        store.save();
        EXPECT_EQ(store.getInt("lives", 0), 3);
        EXPECT_EQ(store.getFloat("volume", 0.0f), 0.5f);
        // Exactly one error for the open, two writes and the save together: the failure is not
        // reported again at each call.
        EXPECT_EQ(log.at(LogLevel::Error).size(), 1u);
        EXPECT_NE(store.takeNotice().find("cannot be saved"), std::string::npos);
        EXPECT_EQ(std::distance(fs::directory_iterator(root.path()), fs::directory_iterator()),
                  c.entriesLeft);
    }
}

// SQLite opens a write-protected file read-only without failing; the store must not claim
// to persist what it cannot save, but it shows the progress the file holds. Permissions do
// not bind root, so a root run checks it as the unprivileged user "nobody", in a child.
TEST_F(SaveStoreLocation, AReadOnlyFileIsReadButNotWrittenTo) {
    TempDir dir;
    { SaveStore(dir.path()).setInt("lives", 3); }
    // Taken after the temporary store has closed, so it holds the committed progress that the
    // comparison at the end relies on.
    const std::string before = test::readFile(dir / "save.db");
    // Other users need to enter and read the directory, or the child could not reach the file
    // after giving up root.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod((dir / "save.db").c_str(), 0444), 0);
    ASSERT_EQ(chmod((dir / "save.lock").c_str(), 0444), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The group goes first: once the user is no longer root, the process may not change its
        // group any more.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        LogCapture log;
        SaveStore store(dir.path());
        // Each check has its own exit code, from 11 to 15, because a failed expectation in the
        // child would not reach the parent's test result. Leaving by _exit also skips destructors,
        // so the child does not remove the directory the parent still uses.
        if (store.mode() != SaveStore::Mode::ReadOnly) _exit(11);
        if (store.getInt("lives", 0) != 3) _exit(12);
        if (log.at(LogLevel::Error).size() != 1u) _exit(13);
        if (store.takeNotice().empty()) _exit(14);
        store.setInt("lives", 4);
        store.save();
        if (store.getInt("lives", 0) != 4) _exit(15);  // plays on in memory
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code means something only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::readFile(dir / "save.db"), before);
    chmod(dir.path().c_str(), 0700);
}

}  // namespace
}  // namespace bd

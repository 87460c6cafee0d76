#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <functional>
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
using test::readFile;
using test::TempDir;
using test::writeFile;

// A store of many keys, so its file spans many pages.
void writeStore(const std::string& dir) {
    SaveStore store(dir);
    for (int i = 0; i < 2000; ++i) store.setInt("stop." + std::to_string(i), i);
    store.save();
}

// Whether name is save.db.damaged-YYYYMMDD-HHMMSS, optionally followed by -<counter>.
bool isDamagedName(const std::string& name) {
    const std::string prefix = "save.db.damaged-";
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string rest = name.substr(prefix.size());
    auto digits = [&](std::size_t from, std::size_t count) {
        if (rest.size() < from + count) return false;
        return std::all_of(rest.begin() + from, rest.begin() + from + count,
                           [](unsigned char c) { return std::isdigit(c) != 0; });
    };
    if (!digits(0, 8) || rest.size() < 15 || rest[8] != '-' || !digits(9, 6)) return false;
    return rest.size() == 15 ||
           (rest[15] == '-' && digits(16, rest.size() - 16) && rest.size() > 16);
}

// The damaged files in dir (without their companions).
std::vector<std::string> damagedFiles(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (isDamagedName(entry.path().filename().string())) {
            found.push_back(entry.path().string());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Opens a fresh store in dir, writes one key to it, and checks the key is there on reopen.
void expectFreshStoreWorks(const std::string& dir) {
    {
        SaveStore store(dir);
        ASSERT_TRUE(store.isPersistent());
        store.setInt("fresh", 1);
        store.save();
    }
    SaveStore reopened(dir);
    EXPECT_TRUE(reopened.isPersistent());
    EXPECT_EQ(reopened.getInt("fresh", 0), 1);
}

struct Damage {
    const char* name;
    std::function<void(const std::string& dir, const std::string& file)> apply;
};

TEST(SaveStoreDamage, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
    const std::vector<Damage> damages = {
        {"garbage bytes",
         [](const std::string&, const std::string& file) {
             writeFile(file, std::string(3000, '\x5a') + "not a save file");
         }},
        {"broken header",
         [](const std::string& dir, const std::string& file) {
             writeStore(dir);
             std::string bytes = readFile(file);
             bytes.replace(0, 16, "NOT SQLITE AT ALL");
             writeFile(file, bytes);
         }},
        {"truncated",
         [](const std::string& dir, const std::string& file) {
             writeStore(dir);
             fs::resize_file(file, fs::file_size(file) / 2);
         }},
        {"scribbled page",
         [](const std::string& dir, const std::string& file) {
             writeStore(dir);
             std::string bytes = readFile(file);
             std::fill(bytes.begin() + 4096 * 3, bytes.begin() + 4096 * 3 + 200, '\xff');
             writeFile(file, bytes);
         }},
        {"another game's tables",
         [](const std::string&, const std::string& file) {
             ASSERT_EQ(test::execSql(file, "CREATE TABLE scores(name TEXT, points INTEGER)"), "");
         }},
        {"kv table of another shape",
         [](const std::string&, const std::string& file) {
             ASSERT_EQ(test::execSql(file, "CREATE TABLE kv(key TEXT, value)"), "");
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempDir dir;
        const std::string file = dir / "save.db";
        damage.apply(dir.path(), file);
        const std::string original = readFile(file);
        {
            LogCapture log;
            SaveStore store(dir.path());
            EXPECT_TRUE(store.isPersistent());
            EXPECT_FALSE(store.hasKey("stop.1"));
            const std::vector<std::string> aside = damagedFiles(dir.path());
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(readFile(aside[0]), original);
            // An error, so it is written even while a level has the log switched off.
            const std::vector<std::string> errors = log.at(LogLevel::Error);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(file + " "), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find(aside[0]), std::string::npos) << errors[0];
            EXPECT_NE(store.takeNotice().find("damaged and has been set aside"), std::string::npos);
        }
        expectFreshStoreWorks(dir.path());
        EXPECT_EQ(damagedFiles(dir.path()).size(), 1u);
    }
}

// A log or journal beside a damaged file belongs to it and moves with it, unchanged: left
// behind, it would be played into the fresh store.
TEST(SaveStoreDamage, CompanionFilesMoveWithTheDamagedFile) {
    struct Case {
        Damage damage;
        // SQLite itself reads a journal beside a file with a database header (and drops one
        // that is garbage), so only the other files are checked there.
        std::vector<std::string> companions;
    };
    const std::vector<Case> cases = {
        {{"garbage bytes",
          [](const std::string&, const std::string& file) { writeFile(file, "not a save file"); }},
         {"-wal", "-shm", "-journal"}},
        {{"truncated",
          [](const std::string& dir, const std::string& file) {
              writeStore(dir);
              fs::resize_file(file, fs::file_size(file) / 2);
          }},
         {"-wal", "-shm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage.name);
        TempDir dir;
        const std::string file = dir / "save.db";
        c.damage.apply(dir.path(), file);
        for (const std::string& suffix : c.companions) writeFile(file + suffix, "its" + suffix);
        const std::string original = readFile(file);
        {
            SaveStore store(dir.path());
            EXPECT_TRUE(store.isPersistent());
        }
        const std::vector<std::string> aside = damagedFiles(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), original);
        for (const std::string& suffix : c.companions) {
            // The -shm index is SQLite's cache of the log; it may have been rebuilt.
            if (suffix != "-shm") {
                EXPECT_EQ(readFile(aside[0] + suffix), "its" + suffix);
            }
            EXPECT_TRUE(fs::exists(aside[0] + suffix)) << suffix;
        }
        EXPECT_FALSE(fs::exists(file + "-journal"));
        expectFreshStoreWorks(dir.path());
    }
}

TEST(SaveStoreDamage, ATakenNameGetsACounter) {
    TempDir dir;
    // Take the names of this second and the next two, so the move cannot find a free one
    // without a counter.
    std::vector<std::string> taken;
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now; t < now + 3; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        taken.push_back(dir / ("save.db.damaged-" + std::string(stamp)));
        writeFile(taken.back(), "an earlier damaged file");
    }
    writeFile(dir / "save.db", "not a save file");
    {
        SaveStore store(dir.path());
        EXPECT_TRUE(store.isPersistent());
    }
    std::vector<std::string> aside = damagedFiles(dir.path());
    ASSERT_EQ(aside.size(), 4u);
    std::vector<std::string> counted;
    for (const std::string& path : aside) {
        if (std::find(taken.begin(), taken.end(), path) == taken.end()) counted.push_back(path);
    }
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0].substr(counted[0].size() - 2), "-2");
    EXPECT_EQ(readFile(counted[0]), "not a save file");
    for (const std::string& path : taken) EXPECT_EQ(readFile(path), "an earlier damaged file");
}

// An empty file is what a crash right after creating the store leaves: a new store, not a
// damaged one.
TEST(SaveStoreDamage, AnEmptyFileIsANewStore) {
    TempDir dir;
    writeFile(dir / "save.db", "");
    LogCapture log;
    expectFreshStoreWorks(dir.path());
    EXPECT_TRUE(damagedFiles(dir.path()).empty());
    EXPECT_TRUE(log.at(LogLevel::Warning).empty());
}

// A file another process has locked is not damaged: it stays where it is, untouched, and
// this process keeps its saves in memory.
TEST(SaveStoreDamage, ALockedFileIsLeftInPlace) {
    TempDir dir;
    const std::string file = dir / "save.db";
    {
        SaveStore store(dir.path());
        store.setInt("route", 7);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                           "INSERT INTO kv VALUES('held', 1, 1, NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        LogCapture log;
        SaveStore store(dir.path(), std::chrono::milliseconds(20));
        EXPECT_FALSE(store.isPersistent());
        EXPECT_EQ(store.getInt("route", 0), 0);
        EXPECT_EQ(log.at(LogLevel::Error).size(), 1u);
        EXPECT_TRUE(log.at(LogLevel::Warning).empty());
    }
    ASSERT_EQ(sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    EXPECT_TRUE(damagedFiles(dir.path()).empty());
    SaveStore reopened(dir.path());
    EXPECT_EQ(reopened.getInt("route", 0), 7);
}

}  // namespace
}  // namespace bd

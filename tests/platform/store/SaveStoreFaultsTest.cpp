#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/store/Files.h"
#include "platform/store/LogCapture.h"
#include "platform/store/SaveStore.h"
#include "platform/store/SmallDisk.h"
#include "support/TempDir.h"

namespace bd {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::readFile;
using test::TempDir;
using test::writeFile;

// Gives the store back its file system rename and an empty range table.
class SaveStoreFaults : public ::testing::Test {
protected:
    void TearDown() override {
        SaveStore::setRenamerForTests({});
        SaveStore::setRanges({});
    }
};

TEST_F(SaveStoreFaults, ValuesOutsideTheirRangeReadAsTheDefault) {
    const float inf = std::numeric_limits<float>::infinity();
    SaveStore::setRanges({
        {"Level", false, 1, 45},
        {"Fuel_", true, FLT_TRUE_MIN, 1},
        {"Fuel_Spare", false, 0, 2},  // a key of its own wins over its family
    });
    struct IntCase {
        const char* key;
        int stored;
        int expected;
    };
    struct FloatCase {
        const char* key;
        float stored;
        float expected;
    };
    const std::vector<IntCase> ints = {
        {"Level", 1, 1},  {"Level", 45, 45},     {"Level", 0, 7},
        {"Level", -6, 7}, {"Level", INT_MAX, 7}, {"Unranged", INT_MIN, INT_MIN},
    };
    const std::vector<FloatCase> floats = {
        {"Fuel_Bus", 0.5f, 0.5f},   {"Fuel_Bus", 1.0f, 1.0f},   {"Fuel_Bus", 0.0f, 0.85f},
        {"Fuel_Bus", -1.0f, 0.85f}, {"Fuel_Bus", inf, 0.85f},   {"Fuel_Bus", -inf, 0.85f},
        {"Fuel_Bus", 1.5f, 0.85f},  {"Fuel_Spare", 1.5f, 1.5f}, {"Fuel_Spare", 0.0f, 0.0f},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        TempDir dir;
        SaveStore(dir.path()).setInt(c.key, c.stored);
        LogCapture log;
        SaveStore store(dir.path());
        EXPECT_EQ(store.getInt(c.key, 7), c.expected);
        EXPECT_EQ(store.getInt(c.key, 7), c.expected);
        // One warning, not one per read; the stored value stays until the game writes it.
        EXPECT_EQ(log.at(LogLevel::Warning).size(), c.stored == c.expected ? 0u : 1u);
        EXPECT_TRUE(store.hasKey(c.key));
    }
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        TempDir dir;
        SaveStore(dir.path()).setFloat(c.key, c.stored);
        LogCapture log;
        SaveStore store(dir.path());
        EXPECT_EQ(store.getFloat(c.key, 0.85f), c.expected);
        EXPECT_EQ(log.at(LogLevel::Warning).size(), c.stored == c.expected ? 0u : 1u);
    }
}

// A value of the wrong type (a hand-edited file, an old build) is mended by the next write
// of the right type, with a warning that the log switch cannot hide.
TEST_F(SaveStoreFaults, AKeyOfTheWrongTypeIsReplacedByTheNextWrite) {
    TempDir dir;
    {
        SaveStore store(dir.path());
        store.setFloat("TotalCoins", 12.5f);
    }
    Log::setEnabled(false);
    LogCapture log;
    {
        SaveStore store(dir.path());
        EXPECT_EQ(store.getInt("TotalCoins", 0), 0);
        store.setInt("TotalCoins", 300);
        store.save();
        EXPECT_EQ(store.getInt("TotalCoins", 0), 300);
        EXPECT_EQ(store.getFloat("TotalCoins", -1.0f), -1.0f);
    }
    Log::setEnabled(true);
    const std::vector<std::string> warnings = log.at(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("TotalCoins"), std::string::npos) << warnings[0];
    SaveStore reopened(dir.path());
    EXPECT_EQ(reopened.getInt("TotalCoins", 0), 300);
}

// About 50 KB free: the log of many saves fills it, and the small writes of a level's end
// must still land. The store folds the log into the file and tries again.
TEST_F(SaveStoreFaults, AFullDiskIsMetByACheckpointAndARetry) {
    TempDir dir;
    { SaveStore(dir.path()).setInt("TotalCoins", 0); }
    LogCapture log;
    test::SmallDisk disk(50 * 1024);
    SaveStore store(dir.path());
    ASSERT_TRUE(store.isPersistent());
    // A long session of settings and progress, each saved at once.
    for (int i = 0; i < 400; ++i) {
        store.setInt("TotalCoins", i);
        store.setFloat("Fuel_Bus" + std::to_string(i % 5), 0.5f);
        store.save();
    }
    // The level ends.
    store.setInt("LevelUnlocked_L8", 1);
    store.setInt("LevelStars_L7", 3);
    store.setInt("TotalCoins", 4321);
    store.save();
    EXPECT_GT(test::SmallDisk::refusedWrites(), 0) << "the disk never filled";
    EXPECT_TRUE(log.at(LogLevel::Error).empty()) << log.at(LogLevel::Error)[0];
    EXPECT_EQ(store.takeNotice(), "");
    // A second copy reads what the first has saved.
    SaveStore reader(dir.path());
    EXPECT_EQ(reader.getInt("TotalCoins", 0), 4321);
    EXPECT_EQ(reader.getInt("LevelUnlocked_L8", 0), 1);
    EXPECT_EQ(reader.getInt("LevelStars_L7", 0), 3);
}

// A disk with no room at all: the save fails even after the checkpoint, the changes stay
// pending, and the player is told once; a later save that lands writes them.
TEST_F(SaveStoreFaults, ADiskWithNoRoomIsToldToThePlayerOnce) {
    TempDir dir;
    { SaveStore(dir.path()).setInt("TotalCoins", 10); }
    LogCapture log;
    test::SmallDisk disk(0);
    SaveStore store(dir.path());
    ASSERT_TRUE(store.isPersistent());
    store.setInt("TotalCoins", 20);
    store.save();
    store.setInt("TotalCoins", 30);
    store.save();
    EXPECT_EQ(log.at(LogLevel::Error).size(), 2u);
    EXPECT_NE(store.takeNotice().find("The disk is full"), std::string::npos);
    EXPECT_EQ(store.takeNotice(), "");
    // Room again: the next save writes what was pending.
    test::SmallDisk::addRoom(1 << 20);
    store.setInt("LevelStars_L1", 2);
    store.save();
    EXPECT_EQ(log.at(LogLevel::Error).size(), 2u);
    SaveStore reader(dir.path());
    EXPECT_EQ(reader.getInt("TotalCoins", 0), 30);
    EXPECT_EQ(reader.getInt("LevelStars_L1", 0), 2);
}

// The contents of every file in dir, whatever its name.
std::vector<std::string> contents(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) found.push_back(readFile(entry.path()));
    return found;
}

bool holds(const std::vector<std::string>& all, const std::string& bytes) {
    return std::find(all.begin(), all.end(), bytes) != all.end();
}

// A crash while a damaged file is moved aside, after any number of its renames: the next
// start finishes the job, and the damaged file and its log are both still there, unchanged.
TEST_F(SaveStoreFaults, AMoveAsideCutShortLosesNothing) {
    for (int renamesBeforeCrash = 0; renamesBeforeCrash <= 3; ++renamesBeforeCrash) {
        SCOPED_TRACE(renamesBeforeCrash);
        TempDir dir;
        const std::string file = dir / "save.db";
        writeFile(file, "not a save file");
        writeFile(file + "-wal", "its log");
        writeFile(file + "-journal", "its journal");
        int renames = 0;
        SaveStore::setRenamerForTests(
            [&](const std::string& from, const std::string& to, std::error_code& ec) {
                if (renames++ == renamesBeforeCrash) {
                    ec = std::make_error_code(std::errc::io_error);
                    return false;
                }
                fs::rename(from, to, ec);
                return !ec;
            });
        {
            LogCapture log;
            SaveStore crashed(dir.path());
        }
        SaveStore::setRenamerForTests({});
        {
            LogCapture log;
            SaveStore next(dir.path());
            EXPECT_TRUE(next.isPersistent());
            next.setInt("fresh", 1);
        }
        const std::vector<std::string> all = contents(dir.path());
        EXPECT_TRUE(holds(all, "not a save file"));
        EXPECT_TRUE(holds(all, "its log"));
        EXPECT_TRUE(holds(all, "its journal"));
        EXPECT_EQ(SaveStore(dir.path()).getInt("fresh", 0), 1);
    }
}

}  // namespace
}  // namespace bd

/*
 * Checks what the save store keeps, refuses and repairs, mostly by writing through one store,
 * closing it and reading through a second one on the same directory. The inner scopes matter: the
 * first store must be destroyed before the second opens, so that the values read come from the
 * file and not from memory. Log captures count warnings, which pins down that each refused or
 * replaced value is reported once. The last test uses the process-wide store instead of a local
 * one.
 */
#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/store/Files.h"
#include "platform/store/LogCapture.h"
#include "support/TempDir.h"

namespace bd {
namespace {

using test::LogCapture;
using test::TempDir;

struct IntEntry {
    std::string key;
    int value;
};

struct FloatEntry {
    std::string key;
    float value;
};

TEST(SaveStore, ValuesSurviveCloseAndReopen) {
    const float inf = std::numeric_limits<float>::infinity();
    // "lives" and "Lives" must stay two entries, so keys are case-sensitive. The length 10 in the
    // last key counts the zero byte (3 + 1 + 6); without it the string would end at "nul".
    const std::vector<IntEntry> ints = {
        {"lives", 3},
        {"Lives", 8},
        {"score.lowest", INT_MIN},
        {"score.highest", INT_MAX},
        {"zero", 0},
        // Keys are bound as parameters, so quotes and SQL in them are just text.
        {"it's", 1},
        {"x'); DROP TABLE kv; --", 2},
        {"", 4},
        {"линия 7", 5},
        {std::string("nul\0inside", 10), 6},
    };
    // Covers values that a detour through decimal text or a careless range check would spoil:
    // fractions with no exact binary form, the smallest denormal, both ends of the range and the
    // infinities.
    const std::vector<FloatEntry> floats = {
        {"volume", 0.1f},
        {"speed", -3.75f},
        {"third", 1.0f / 3.0f},
        {"odd", 123456.789f},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"smallest", FLT_MIN},
        {"largest", FLT_MAX},
        {"lowest", -FLT_MAX},
        {"inf", inf},
        {"-inf", -inf},
    };
    TempDir dir;
    {
        SaveStore store(dir.path());
        ASSERT_TRUE(store.isPersistent());
        // Saved first and then overwritten by the 3 in the table, so the reopened store must show
        // the last write and not the first.
        store.setInt("lives", 99);
        store.save();
        for (const IntEntry& entry : ints) {
            store.setInt(entry.key, entry.value);
            store.save();
        }
        for (const FloatEntry& entry : floats) {
            store.setFloat(entry.key, entry.value);
            store.save();
        }
    }
    SaveStore store(dir.path());
    ASSERT_TRUE(store.isPersistent());
    for (const IntEntry& entry : ints) {
        // No entry holds -1, so a lost key shows up as the default and cannot pass for a stored
        // value.
        EXPECT_EQ(store.getInt(entry.key, -1), entry.value) << entry.key;
    }
    for (const FloatEntry& entry : floats) {
        // Compares the bits, so a value that comes back even one rounding step away fails.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat(entry.key, -1.0f)),
                  std::bit_cast<std::uint32_t>(entry.value))
            << entry.key;
    }
}

TEST(SaveStore, MissingKeysGiveTheDefault) {
    TempDir dir;
    SaveStore store(dir.path());
    store.setInt("written", 1);
    EXPECT_TRUE(store.hasKey("written"));
    EXPECT_FALSE(store.hasKey("never.written"));
    EXPECT_EQ(store.getInt("never.written", 42), 42);
    EXPECT_EQ(store.getFloat("never.written", 2.5f), 2.5f);
}

// A key holds one type at a time: a read of the other type gives the default, and a write of
// the other type replaces the entry, with a warning.
TEST(SaveStore, AKeyHoldsTheTypeOfItsLastWrite) {
    TempDir dir;
    LogCapture log;
    // Run on the live store and again after reopening, so memory and file must agree on each key's
    // type. The default -1 differs from both stored values, which shows when a read was turned
    // away.
    auto expectTypes = [](SaveStore& store) {
        EXPECT_EQ(store.getFloat("gear", -1.0f), 1.5f);
        EXPECT_EQ(store.getInt("gear", -1), -1);
        EXPECT_EQ(store.getInt("throttle", -1), 1);
        EXPECT_EQ(store.getFloat("throttle", -1.0f), -1.0f);
    };
    {
        SaveStore store(dir.path());
        store.setInt("gear", 3);
        store.setFloat("throttle", 0.5f);
        store.save();
        EXPECT_EQ(store.getFloat("gear", -1.0f), -1.0f);
        store.setFloat("gear", 1.5f);
        store.setInt("throttle", 1);
        store.save();
        expectTypes(store);
        // One warning for each of the two writes that changed a type; the reads of the wrong type
        // before this point add none.
        EXPECT_EQ(log.at(LogLevel::Warning).size(), 2u);
    }
    SaveStore reopened(dir.path());
    expectTypes(reopened);
}

// SQLite turns a NaN into NULL, which would come back as something else, so it is refused.
TEST(SaveStore, NaNIsRefused) {
    TempDir dir;
    LogCapture log;
    {
        SaveStore store(dir.path());
        store.setFloat("camera.fov", 1.25f);
        // The refused write must leave the earlier 1.25 alone, while "camera.zoom", which had no
        // value, must not come into being.
        store.setFloat("camera.fov", std::nanf(""));
        store.setFloat("camera.zoom", std::nanf(""));
        store.save();
        EXPECT_EQ(store.getFloat("camera.fov", 0.0f), 1.25f);
        EXPECT_FALSE(store.hasKey("camera.zoom"));
        EXPECT_EQ(log.at(LogLevel::Warning).size(), 2u);
    }
    SaveStore reopened(dir.path());
    EXPECT_EQ(reopened.getFloat("camera.fov", 0.0f), 1.25f);
    EXPECT_FALSE(reopened.hasKey("camera.zoom"));
}

TEST(SaveStore, ClosingCommitsWritesNotYetSaved) {
    TempDir dir;
    {
        SaveStore store(dir.path());
        // No save follows: the destructor at the end of the scope has to commit it.
        store.setInt("route", 12);
    }
    SaveStore reopened(dir.path());
    EXPECT_EQ(reopened.getInt("route", 0), 12);
}

// Rows the game did not write (the file edited by hand) are skipped; the rest loads and the
// skipped keys can be written again.
TEST(SaveStore, UnreadableRowsAreSkipped) {
    TempDir dir;
    // The temporary store is destroyed at the end of this statement, so its row is committed and
    // the file closed before the SQL below edits it.
    SaveStore(dir.path()).setInt("good", 5);
    // The second column is the type: rows marked 1 carry their value in the third column, rows
    // marked 2 in the fourth. 4294967296 is 2 to the 32nd, which cut down to 32 bits would pass as
    // 0, and 1e300 lies far beyond the largest float, about 3.4e38.
    ASSERT_EQ(test::execSql(dir / "save.db",
                            "INSERT INTO kv VALUES('unknown.type', 9, 1, NULL);"
                            "INSERT INTO kv VALUES('int.as.text', 1, 'seven', NULL);"
                            "INSERT INTO kv VALUES('int.too.big', 1, 4294967296, NULL);"
                            "INSERT INTO kv VALUES('float.missing', 2, NULL, NULL);"
                            "INSERT INTO kv VALUES('float.too.big', 2, NULL, 1e300);"),
              "");
    LogCapture log;
    {
        SaveStore store(dir.path());
        ASSERT_TRUE(store.isPersistent());
        EXPECT_EQ(store.getInt("good", 0), 5);
        for (const char* key :
             {"unknown.type", "int.as.text", "int.too.big", "float.missing", "float.too.big"}) {
            EXPECT_FALSE(store.hasKey(key)) << key;
        }
        EXPECT_EQ(log.at(LogLevel::Warning).size(), 5u);
        // The bad row is still in the file under this key, so the write has to replace it rather
        // than collide with it.
        store.setFloat("unknown.type", 2.5f);
        store.save();
    }
    SaveStore reopened(dir.path());
    EXPECT_EQ(reopened.getFloat("unknown.type", 0.0f), 2.5f);
}

TEST(SaveStore, TheProcessStoreOpensOnceAtItsDirectory) {
    TempDir dir;
    TempDir other;
    LogCapture log;
    // The first opening in the process fixes the directory, so no other test in this program may
    // open the process-wide store earlier; the directory and warning checks below would then fail.
    SaveStore& store = SaveStore::openInstance(dir.path());
    EXPECT_EQ(&SaveStore::instance(), &store);
    // A second opening with another directory hands back the same store and logs the one warning
    // counted below.
    EXPECT_EQ(&SaveStore::openInstance(other.path()), &store);
    EXPECT_EQ(store.dataDir(), dir.path());
    EXPECT_EQ(log.at(LogLevel::Warning).size(), 1u);
}

}  // namespace
}  // namespace bd

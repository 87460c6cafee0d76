#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/store/Files.h"
#include "platform/store/LogCapture.h"
#include "platform/store/SaveStore.h"
#include "support/TempDir.h"

namespace bd {
namespace {

using test::LogCapture;
using test::TempDir;

std::string keyOf(int i) {
    return "stop." + std::to_string(i);
}
int intOf(int i) {
    return i * 31 + 7;
}
float floatOf(int i) {
    return static_cast<float>(i) / 7.0f;
}

// Child side: writes key i (an int for even i, a float for odd), saves, and reports i to the
// parent, for every i; then waits, store still open, to be killed. Never returns.
[[noreturn]] void writeUntilKilled(const std::string& dir, int keys, int report, int hold) {
    auto* store = new SaveStore(dir);
    if (!store->isPersistent()) _exit(3);
    for (int i = 0; i < keys; ++i) {
        if (i % 2 == 0) {
            store->setInt(keyOf(i), intOf(i));
        } else {
            store->setFloat(keyOf(i), floatOf(i));
        }
        store->save();
        if (write(report, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
    char byte;
    while (read(hold, &byte, 1) != 0) {
    }
    _exit(0);
}

// The child reports after each save returns; the parent kills it with SIGKILL as soon as a
// chosen report arrives, so the kill lands right after that save, while the child may
// already be in the middle of the next one.
TEST(SaveStoreDurability, EverySavedWriteSurvivesSigkill) {
    constexpr int kKeys = 120;
    for (int killAfter : {1, 61, kKeys}) {
        SCOPED_TRACE(killAfter);
        TempDir dir;
        int report[2];
        int hold[2];
        ASSERT_EQ(pipe(report), 0);
        ASSERT_EQ(pipe(hold), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(report[0]);
            close(hold[1]);
            writeUntilKilled(dir.path(), kKeys, report[1], hold[0]);
        }
        close(report[1]);
        close(hold[0]);
        int reported = 0;
        int index = -1;
        while (reported < killAfter && read(report[0], &index, sizeof index) == sizeof index) {
            ++reported;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(report[0]);
        close(hold[1]);
        ASSERT_EQ(reported, killAfter) << "the child stopped early, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        SaveStore store(dir.path());
        ASSERT_TRUE(store.isPersistent());
        for (int i = 0; i < kKeys; ++i) {
            // Keys past the last report may or may not have made it, but never half-way.
            if (i >= killAfter && !store.hasKey(keyOf(i))) continue;
            if (i % 2 == 0) {
                EXPECT_EQ(store.getInt(keyOf(i), -1), intOf(i)) << keyOf(i);
            } else {
                EXPECT_EQ(store.getFloat(keyOf(i), -1.0f), floatOf(i)) << keyOf(i);
            }
        }
    }
}

// A save that cannot write (here another connection holds the write lock) logs the failure
// and keeps the changes; the next save writes them.
TEST(SaveStoreDurability, AFailedSaveIsRetriedByTheNext) {
    TempDir dir;
    LogCapture log;
    {
        SaveStore store(dir.path(), std::chrono::milliseconds(20));
        ASSERT_TRUE(store.isPersistent());
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        store.setInt("fare", 150);
        store.save();
        EXPECT_EQ(log.at(LogLevel::Error).size(), 1u);
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        store.setInt("tickets", 2);
        store.save();
        EXPECT_EQ(log.at(LogLevel::Error).size(), 1u);
    }
    SaveStore reopened(dir.path());
    EXPECT_EQ(reopened.getInt("fare", 0), 150);
    EXPECT_EQ(reopened.getInt("tickets", 0), 2);
}

}  // namespace
}  // namespace bd

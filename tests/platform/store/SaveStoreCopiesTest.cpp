#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/store/LogCapture.h"
#include "platform/store/SaveStore.h"
#include "support/TempDir.h"

namespace bd {
namespace {

using test::LogCapture;
using test::TempDir;

// The first copy holds the folder; a second one reads what is saved, plays on in memory and
// never writes its stale balance over the first's.
TEST(SaveStoreCopies, ASecondCopyReadsTheProgressButNeverWritesIt) {
    TempDir dir;
    SaveStore first(dir.path());
    ASSERT_EQ(first.mode(), SaveStore::Mode::Saving);
    EXPECT_EQ(first.takeNotice(), "");
    first.setInt("TotalCoins", 1000);
    first.save();
    {
        LogCapture log;
        SaveStore second(dir.path());
        EXPECT_EQ(second.mode(), SaveStore::Mode::ReadOnly);
        EXPECT_FALSE(second.isPersistent());
        EXPECT_EQ(second.getInt("TotalCoins", 0), 1000);
        // Told once, on stderr and to the player.
        ASSERT_EQ(log.at(LogLevel::Error).size(), 1u);
        EXPECT_NE(log.at(LogLevel::Error)[0].find("another copy"), std::string::npos);
        EXPECT_NE(second.takeNotice().find("Another copy of the game"), std::string::npos);
        EXPECT_EQ(second.takeNotice(), "");

        // Both earn coins from the balance each read.
        first.setInt("TotalCoins", first.getInt("TotalCoins", 0) + 300);
        first.save();
        second.setInt("TotalCoins", second.getInt("TotalCoins", 0) + 50);
        second.save();
        EXPECT_EQ(second.getInt("TotalCoins", 0), 1050);  // it plays on with its own
    }
    EXPECT_EQ(first.getInt("TotalCoins", 0), 1300);
    SaveStore third(dir.path());
    EXPECT_EQ(third.mode(), SaveStore::Mode::ReadOnly);
    EXPECT_EQ(third.getInt("TotalCoins", 0), 1300);
}

TEST(SaveStoreCopies, TheFolderIsFreeAgainWhenItsHolderCloses) {
    TempDir dir;
    { SaveStore(dir.path()).setInt("TotalCoins", 5); }
    SaveStore next(dir.path());
    EXPECT_EQ(next.mode(), SaveStore::Mode::Saving);
    EXPECT_EQ(next.getInt("TotalCoins", 0), 5);
}

// Child side: waits for the start signal, opens the store, reports its mode and then holds
// it until the parent closes the hold pipe.
[[noreturn]] void openAndHold(const std::string& dir, int start, int report, int hold) {
    char byte;
    if (read(start, &byte, 1) != 1) _exit(10);
    Log::setEnabled(false);
    SaveStore store(dir);
    const char mode = static_cast<char>(store.mode());
    if (write(report, &mode, 1) != 1) _exit(11);
    while (read(hold, &byte, 1) > 0) {
    }
    _exit(0);
}

// Copies started at the same moment on a new folder: exactly one writes, every other reads,
// none falls back to memory (as they could when two raced to create the table).
TEST(SaveStoreCopies, CopiesStartedTogetherAgreeOnOneHolder) {
    constexpr int kCopies = 6;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        TempDir dir;
        int start[2], report[2], hold[2];
        ASSERT_EQ(pipe(start), 0);
        ASSERT_EQ(pipe(report), 0);
        ASSERT_EQ(pipe(hold), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kCopies; ++i) {
            const pid_t child = fork();
            ASSERT_NE(child, -1);
            if (child == 0) {
                close(start[1]);
                close(report[0]);
                close(hold[1]);
                openAndHold(dir.path(), start[0], report[1], hold[0]);
            }
            children.push_back(child);
        }
        close(start[0]);
        close(report[1]);
        close(hold[0]);
        const std::string go(kCopies, 'g');
        ASSERT_EQ(write(start[1], go.data(), go.size()), static_cast<ssize_t>(go.size()));
        int saving = 0, readOnly = 0, memory = 0;
        char mode;
        for (int i = 0; i < kCopies && read(report[0], &mode, 1) == 1; ++i) {
            switch (static_cast<SaveStore::Mode>(mode)) {
                case SaveStore::Mode::Saving:
                    ++saving;
                    break;
                case SaveStore::Mode::ReadOnly:
                    ++readOnly;
                    break;
                case SaveStore::Mode::Memory:
                    ++memory;
                    break;
            }
        }
        close(hold[1]);
        close(start[1]);
        close(report[0]);
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        EXPECT_EQ(saving, 1);
        EXPECT_EQ(readOnly, kCopies - 1);
        EXPECT_EQ(memory, 0);
    }
}

// A copy killed while it holds the folder leaves it free: the lock goes with the process.
TEST(SaveStoreCopies, AKilledHolderLeavesTheFolderFree) {
    TempDir dir;
    int start[2], report[2], hold[2];
    ASSERT_EQ(pipe(start), 0);
    ASSERT_EQ(pipe(report), 0);
    ASSERT_EQ(pipe(hold), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(start[1]);
        close(report[0]);
        close(hold[1]);
        openAndHold(dir.path(), start[0], report[1], hold[0]);
    }
    close(start[0]);
    close(report[1]);
    close(hold[0]);
    ASSERT_EQ(write(start[1], "g", 1), 1);
    char mode = -1;
    ASSERT_EQ(read(report[0], &mode, 1), 1);
    EXPECT_EQ(static_cast<SaveStore::Mode>(mode), SaveStore::Mode::Saving);
    {
        LogCapture log;
        EXPECT_EQ(SaveStore(dir.path()).mode(), SaveStore::Mode::ReadOnly);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(start[1]);
    close(report[0]);
    close(hold[1]);
    EXPECT_EQ(SaveStore(dir.path()).mode(), SaveStore::Mode::Saving);
}

}  // namespace
}  // namespace bd

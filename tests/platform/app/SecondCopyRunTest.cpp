#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ProgramRun.h"
#include "platform/store/SaveStore.h"
#include "support/TempDir.h"

namespace bd {
namespace {

using test::lastLine;
using test::ProgramRun;
using test::runProgram;

// The game started while another copy holds its data folder plays the level with the saved
// progress, tells the player on screen and on stderr that nothing will be kept, and leaves
// the holder's saves as they are.
TEST(SecondCopyRun, ASecondCopyPlaysReadOnlyAndSaysSo) {
    test::TempDir dir("bd-second-copy");
    {
        SaveStore holder(dir.path());
        ASSERT_TRUE(holder.isPersistent());
        holder.setInt("TotalCoins", 500);
        holder.save();
        ProgramRun run = runProgram(
            "SDL_AUDIODRIVER=dummy",
            "--headless --level 1 --max-seconds 1 --report --data-dir '" + dir.path() + "'", true);
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("another copy of the game holds"), std::string::npos) << run.out;
        nlohmann::json report = lastLine(run.out);
        ASSERT_TRUE(report.is_object()) << run.out;
        EXPECT_EQ(report["coins"], 500);
        ASSERT_TRUE(report.contains("message")) << run.out;
        EXPECT_NE(report["message"].get<std::string>().find("Another copy of the game"),
                  std::string::npos);
        EXPECT_EQ(holder.getInt("TotalCoins", 0), 500);
    }
    SaveStore after(dir.path());
    EXPECT_EQ(after.getInt("TotalCoins", 0), 500);
    EXPECT_FALSE(after.hasKey("CurrentLevelIndex"));  // --level 1 was not kept either
}

}  // namespace
}  // namespace bd

// The frame governor under synthetic frame times: slow frames step it down a rung at a time,
// frames with room step it back up a rung at a time, and it does not flip back and forth.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/app/FrameGovernor.h"

namespace bd {
namespace {

// Feeds `seconds` of frames of `ms` each; the rung after every change, in order.
std::vector<int> feed(FrameGovernor& g, double ms, double seconds) {
    std::vector<int> rungs;
    for (double t = 0; t < seconds; t += ms / 1000) {
        if (g.addFrame(ms) != 0) rungs.push_back(g.rung());
    }
    return rungs;
}

TEST(FrameGovernor, SlowFramesStepDownInOrderThenRoomStepsBackUpInOrder) {
    FrameGovernor g;
    g.reset(0, 4);
    // 40 ms frames (25 a second): one rung down per window after the settling time, down to
    // the last rung and no further.
    EXPECT_EQ(feed(g, 40, 10), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(g.rung(), 4);
    // 8 ms frames: one rung up after each few seconds with room, back to the top and no
    // further.
    EXPECT_EQ(feed(g, 8, 60), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(g.rung(), 0);
}

TEST(FrameGovernor, FramesThatHoldTheBudgetKeepTheRungOrComeUpSlowly) {
    FrameGovernor g;
    g.reset(2, 4);
    // Frames at 60 a second exactly (a display that caps the rate): nothing goes down, and a
    // step up takes four times as long as with room.
    EXPECT_TRUE(feed(g, 1000.0 / 60, 10).empty());
    EXPECT_EQ(feed(g, 1000.0 / 60, 4), (std::vector<int>{1}));
    // At the top with room to spare nothing changes.
    g.reset(0, 4);
    EXPECT_TRUE(feed(g, 5, 30).empty());
}

TEST(FrameGovernor, SingleHitchesAndNonsenseTimesDoNotMoveIt) {
    FrameGovernor g;
    g.reset(0, 4);
    // A 200 ms hitch among smooth frames: the window's median is smooth.
    std::vector<int> rungs;
    for (int i = 0; i < 600; ++i) {
        double ms = i % 20 == 10 ? 200 : 15;
        if (g.addFrame(ms) != 0) rungs.push_back(g.rung());
    }
    EXPECT_TRUE(rungs.empty());
    for (double bad : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(g.addFrame(bad), 0);
    EXPECT_EQ(g.rung(), 0);
}

TEST(FrameGovernor, AStepUpTakenBackSoonWaitsTwiceAsLongBeforeTheNext) {
    FrameGovernor g;
    g.reset(1, 4);
    const double wait = g.upWaitSeconds();
    EXPECT_EQ(feed(g, 8, wait + 2), (std::vector<int>{0}));
    // The better picture is too slow: back down at once, and the next step up waits longer.
    EXPECT_EQ(feed(g, 30, 0.8), (std::vector<int>{1}));
    EXPECT_DOUBLE_EQ(g.upWaitSeconds(), wait * 2);
    EXPECT_TRUE(feed(g, 8, wait + 0.5).empty()) << "the old wait is not enough any more";
    EXPECT_EQ(feed(g, 8, wait + 1), (std::vector<int>{0}));
}

}  // namespace
}  // namespace bd

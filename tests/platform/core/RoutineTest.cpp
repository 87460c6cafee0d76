/*
 * Checks work spread over several frames: routines that wait for seconds, frames or other
 * routines, then delayed calls and messages sent by operation name. Stepper's routines stamp their
 * own log with the frame count, so a test can tell in which frame a wait ended. The delayed calls
 * and messages are read from the shared journal instead. Time moves only through runFrame, so each
 * wait is worked out from the number and length of the frames.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

namespace bd::test {
namespace {

class Stepper : public Component {
public:
    std::vector<std::string> log;
    int inner = 0;

    Routine waitSeconds() {
        log.push_back("begin@" + std::to_string(world().time().frameCount));
        co_await seconds(1.0);
        log.push_back("after1s@" + std::to_string(world().time().frameCount));
        co_await seconds(0.5);
        log.push_back("after1.5s@" + std::to_string(world().time().frameCount));
    }
    // Logs after each wait, so the number of entries is the number of frames it has lived through.
    // With n of 0 it ends without waiting.
    Routine waitFrames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await nextFrame();
            log.push_back("frame@" + std::to_string(world().time().frameCount));
        }
    }
    Routine child() {
        co_await seconds(0.1);
        ++inner;
    }
    // Each co_await runs a child to its end before going on, so inner is 2 by the time the line is
    // logged.
    Routine parent() {
        co_await child();
        co_await child();
        log.push_back("children done, inner=" + std::to_string(inner));
    }
    Routine selfDeactivating() {
        co_await nextFrame();
        gameObject().setActive(false);        // stops this very routine
        log.push_back("after deactivation");  // still runs to the next wait
        co_await nextFrame();
        log.push_back("never");
    }
};

class Routines : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared: the object needs the world, and the
    // stepper needs the object, so keep this order.
    World world;
    GameObject* obj = world.createObject("s");
    Stepper* s = obj->addComponent<Stepper>();
    void frames(int n, double dt) {
        for (int i = 0; i < n; ++i) world.runFrame(dt);
    }
};

TEST_F(Routines, WaitInGameTime) {
    s->startRoutine(s->waitSeconds());
    ASSERT_EQ(s->log.size(), 1u);  // ran at once to its first wait
    frames(9, 0.1);                // 0.9 s
    EXPECT_EQ(s->log.size(), 1u);
    frames(1, 0.1);  // 1.0 s
    ASSERT_EQ(s->log.size(), 2u);
    // Ten frames of 0.1 s make up the first second. Adding 0.1 ten times as doubles gives slightly
    // less than 1.0, so a strict comparison with such a sum would resume one frame late and break
    // this. The next wait counts from here: 0.5 s is five more frames, hence frame 15.
    EXPECT_EQ(s->log[1], "after1s@10");
    frames(5, 0.1);
    EXPECT_EQ(s->log.back(), "after1.5s@15");
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Routines, TimeScaleStretchesWaits) {
    // Each 0.1 s frame now adds 0.05 s of game time, so the one-second wait takes 20 frames
    // instead of 10.
    world.time().timeScale = 0.5;
    s->startRoutine(s->waitSeconds());
    frames(19, 0.1);  // 0.95 s of game time
    EXPECT_EQ(s->log.size(), 1u);
    frames(1, 0.1);
    EXPECT_EQ(s->log.size(), 2u);
}

TEST_F(Routines, WaitFramesAndSeveralAtOnce) {
    s->startRoutine(s->waitFrames(3));
    s->startRoutine(s->waitFrames(1));
    frames(3, 0.0);
    // Both routines resume in frame 1, then only the longer one goes on. Frames of zero length
    // still count for a frame wait.
    EXPECT_EQ(s->log, (std::vector<std::string>{"frame@1", "frame@1", "frame@2", "frame@3"}));
}

TEST_F(Routines, NestedRoutineResumesItsCaller) {
    s->startRoutine(s->parent());
    frames(3, 0.1);
    EXPECT_EQ(s->log, (std::vector<std::string>{"children done, inner=2"}));
}

TEST_F(Routines, StopByHandle) {
    RoutineHandle h = s->startRoutine(s->waitFrames(5));
    frames(2, 0.0);
    s->stopRoutine(h);
    frames(5, 0.0);
    EXPECT_EQ(s->log.size(), 2u);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Routines, StoppedByDeactivationAndDestruction) {
    s->startRoutine(s->waitFrames(10));
    frames(1, 0.0);
    // Switching off ends the routine for good. Switching on again does not resume it, so the log
    // keeps its single entry through the next three frames.
    obj->setActive(false);
    obj->setActive(true);
    frames(3, 0.0);
    EXPECT_EQ(s->log.size(), 1u);

    s->startRoutine(s->selfDeactivating());
    frames(3, 0.0);
    EXPECT_EQ(s->log.back(), "after deactivation");

    // The routine above left the object inactive, and a routine is refused there, so it must be
    // active again before the next one starts.
    obj->setActive(true);
    s->startRoutine(s->waitFrames(10));
    world.destroy(obj);
    frames(3, 0.0);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Routines, NotStartedOnAnInactiveObject) {
    obj->setActive(false);
    // The refusal shows in the returned handle, which tests false.
    EXPECT_FALSE(s->startRoutine(s->waitFrames(1)));
    EXPECT_TRUE(s->log.empty());
}

// ---- delayed calls and messages ----

class Invokes : public ::testing::Test {
protected:
    // Runs after the members below are built, so it also removes the awake and enable entries that
    // adding the recorder has just logged.
    void SetUp() override { journal().clear(); }
    World world;
    GameObject* obj = world.createObject("o");
    Recorder* r = obj->addComponent<Recorder>();
    // Counts exact matches only: "r:ping7" or a ping from another label is left out.
    int pings() const {
        return static_cast<int>(std::count(journal().begin(), journal().end(), "r:ping"));
    }
};

TEST_F(Invokes, FiresOnceWhenDueAndCancelsByName) {
    r->invoke("ping", 0.5);
    EXPECT_TRUE(r->isInvoking("ping"));
    // Four frames reach 0.4 s, short of the 0.5 s delay; the fifth makes the call due. The ten
    // frames further down show that it does not repeat.
    for (int i = 0; i < 4; ++i) world.runFrame(0.1);
    EXPECT_EQ(pings(), 0);
    world.runFrame(0.1);
    EXPECT_EQ(pings(), 1);
    EXPECT_FALSE(r->isInvoking("ping"));
    for (int i = 0; i < 10; ++i) world.runFrame(0.1);
    EXPECT_EQ(pings(), 1);

    r->invoke("ping", 0.2);
    r->invoke("ping", 0.3);
    r->invoke("pong", 0.2);
    r->cancelInvoke("ping");  // both pending pings go, the pong stays
    for (int i = 0; i < 5; ++i) world.runFrame(0.1);
    // Still the one ping from the first half, as neither cancelled call fired.
    EXPECT_EQ(pings(), 1);
    EXPECT_NE(std::find(journal().begin(), journal().end(), "r:pong"), journal().end());
}

TEST_F(Invokes, UnknownOperationIsRefusedAndDestroyedTargetSkipped) {
    r->invoke("noSuchThing", 0.1);
    EXPECT_FALSE(r->isInvoking("noSuchThing"));
    r->invoke("pingInt", 0.1);  // a delayed call carries no argument
    EXPECT_FALSE(r->isInvoking("pingInt"));
    r->invoke("ping", 0.1);
    world.destroy(obj);
    // Finishes the destruction before the 0.1 s delay has passed, so the call comes due with its
    // target already gone.
    world.runFrame(0);
    for (int i = 0; i < 3; ++i) world.runFrame(0.1);
    EXPECT_EQ(pings(), 0);
}

TEST_F(Invokes, MessagesReachEveryComponentThatAnswers) {
    auto* second = obj->addComponent<Recorder>();
    second->label = "second";
    obj->addComponent<Quiet>();
    obj->sendMessage("ping");
    obj->sendMessage("pingInt", 7);
    obj->sendMessage("pingInt", 2.9f);  // a float where an int is wanted is truncated
    obj->sendMessage("pingText", std::string("hello"));
    obj->sendMessage("nobodyAnswers", 3);  // ignored
    obj->sendMessage("pingText", 3);       // does not fit: skipped with a warning
    // Each message reaches both recorders, in the order they were added, before the next is sent.
    std::vector<std::string> expected = {"r:ping",       "second:ping",      "r:ping7",
                                         "second:ping7", "r:ping2",          "second:ping2",
                                         "r:ping hello", "second:ping hello"};
    // Adding the second recorder logged its awake and enable, so only entries containing "ping"
    // are compared.
    std::vector<std::string> got;
    for (const std::string& e : journal()) {
        if (e.find("ping") != std::string::npos) got.push_back(e);
    }
    EXPECT_EQ(got, expected);
}

TEST_F(Invokes, BroadcastReachesChildrenButNotInactiveOnes) {
    GameObject* child = world.createObject("child", obj);
    child->addComponent<Recorder>()->label = "child";
    GameObject* off = world.createObject("off", obj);
    off->addComponent<Recorder>()->label = "off";
    off->setActive(false);
    // Drops what building and switching off the children logged, leaving just the broadcast.
    journal().clear();
    obj->broadcastMessage("ping");
    EXPECT_EQ(journal(), (std::vector<std::string>{"r:ping", "child:ping"}));
}

}  // namespace
}  // namespace bd::test

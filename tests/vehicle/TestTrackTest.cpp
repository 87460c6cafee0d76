// The test track as it ships: its kit car driven through the control panel's real key
// bindings, its lap line and teleport gate, and the cards its keys show and hide.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/carkit/GhostCar.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "support/GameTestProcess.h"
#include "vehicle/JControlledCar.h"
#include "vehicle/JSpawnGhosts.h"
#include "vehicle/KitCarPanel.h"

namespace bd::test {
namespace {

// Plays the shipped scene in simulated time. Each test gets a fresh World, SetUp loads the scene
// and finds the car, the panel and the ghost spawner, and frames() moves everything on in steps of
// 1/60 s. Input enters as queued keys through press(), so a result has passed through the bindings
// before a test reads it from a component, a UI text or a position. The tests advance time only
// through these helpers, so frames must run between an action and its check.
class TestTrack : public ::testing::Test {
protected:
    TestTrack() {
        prepareGameTestProcess("vehicle");
        input = openSceneServices(world);
    }
    ~TestTrack() override { world.clear(); }

    // The look-ups are here and not in the constructor because ASSERT macros need a function
    // returning void. A failure here also keeps the test body from running on null pointers.
    void SetUp() override {
        ASSERT_TRUE(world.service<SceneManager>().loadNow("TestTrack"));
        frames(1);
        car = world.find("KitCar") ? world.find("KitCar")->getComponent<JControlledCar>() : nullptr;
        ASSERT_NE(car, nullptr);
        GameObject* p = world.find("Canvas/KitPanel");
        panel = p ? p->getComponent<KitCarPanel>() : nullptr;
        ASSERT_NE(panel, nullptr);
        GameObject* g = world.find("Ghosts");
        ghosts = g ? g->getComponent<JSpawnGhosts>() : nullptr;
        ASSERT_NE(ghosts, nullptr);
        seconds(1);  // the car settles on its springs
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(1.0 / 60.0);
    }
    // Rounds to the nearest frame, so 1.5 s is 90 frames and a product just under a whole number
    // does not lose one.
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }
    // Down for one frame and up for the next, so that a second press of the same key arrives as a
    // new key-down. Each call therefore costs two frames of driving.
    void press(const std::string& key) {
        input->key(key, true);
        frames(1);
        input->key(key, false);
        frames(1);
    }
    // A missing object counts as not shown. The help test sees each of its paths shown at some
    // point, so a wrong path cannot pass there.
    bool shown(const char* path) {
        GameObject* o = world.find(path);
        return o && o->activeInHierarchy();
    }
    std::string textOf(const char* path) {
        GameObject* o = world.find(path);
        Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    Vec3 carAt() const { return car->gameObject().position(); }
    // Heading about the vertical axis, degrees; 0 along +z, positive to the right.
    float heading() const {
        Vec3 f = car->gameObject().forward();
        // x comes first, which measures the angle from +z: a forward of (1, 0, 0) gives 90. The
        // result jumps between 180 and -180, so headings compare plainly only while the car stays
        // clear of facing -z.
        return std::atan2(f.x, f.z) * kRad2Deg;
    }

    World world;
    QueuedInput* input = nullptr;
    JControlledCar* car = nullptr;
    KitCarPanel* panel = nullptr;
    JSpawnGhosts* ghosts = nullptr;
};

TEST_F(TestTrack, ThrottleKeysDriveTheCarUpTheStartStraightAndTheGaugesFollow) {
    Vec3 start = carAt();
    // The lever stays where the presses leave it, so the three seconds below need no key held
    // down.
    press("W");
    press("W");
    EXPECT_FLOAT_EQ(panel->throttle, 1);
    seconds(3);
    EXPECT_GT(car->forwardSpeed(), 6);
    EXPECT_GT(carAt().z - start.z, 10);
    EXPECT_NEAR(carAt().x, start.x, 0.3f) << "straight on with the steering centred";
    EXPECT_NE(textOf("Canvas/KitPanel/Speed"), "0 km/h");
    EXPECT_EQ(textOf("Canvas/KitPanel/Gear"), "1");
    GameObject* needle = world.find("Canvas/KitPanel/Dial/Needle");
    ASSERT_NE(needle, nullptr);
    // Angles above 180 are folded to negative ones, 350 becoming -10, so a needle that has swung
    // past zero still counts as below 90.
    EXPECT_LT(needle->localEulerAngles().z > 180 ? needle->localEulerAngles().z - 360
                                                 : needle->localEulerAngles().z,
              90)
        << "the rev needle has left its rest";
    GameObject* ring = world.find("Canvas/KitPanel/Dial/ThrottleRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_FLOAT_EQ(ring->getComponent<UiImage>()->fillAmount, 1) << "the ring echoes the lever";
}

TEST_F(TestTrack, SteeringKeysTurnTheCarAndTheBrakeKeyStopsIt) {
    press("W");
    seconds(1.5);
    press("D");
    seconds(1.5);
    EXPECT_GT(heading(), 10) << "D steers right";
    press("C");
    press("A");
    press("A");
    // The left turn is measured from here and not from the start: a heading of 40 now must fall
    // below 30.
    float turned = heading();
    seconds(1.5);
    EXPECT_LT(heading(), turned - 10) << "A steers left";
    press("Space");
    EXPECT_TRUE(panel->brake);
    EXPECT_TRUE(world.find("Canvas/KitPanel/Brake/Lamp")->getComponent<UiImage>()->enabled());
    seconds(3);
    EXPECT_NEAR(car->forwardSpeed(), 0, 0.1f);
}

TEST_F(TestTrack, ReverseKeyAndAPullBackDriveTheCarBackwards) {
    press("R");
    press("S");
    press("S");
    seconds(2);
    // The car counts reverse as gear 0 and the first forward gear as 1, while the panel shows R
    // and 1.
    EXPECT_EQ(car->currentGear, 0);
    EXPECT_EQ(textOf("Canvas/KitPanel/Gear"), "R");
    EXPECT_LT(car->forwardSpeed(), -2);
    press("F");
    EXPECT_EQ(car->currentGear, 1);
}

TEST_F(TestTrack, TheLapLineMarksTheStartAndTheGhostKeyReplaysTheStretchSince) {
    EXPECT_EQ(ghosts->lastSaved, -1);
    press("W");
    press("W");
    seconds(4);  // over the line at z = 0
    ASSERT_GT(carAt().z, 1);
    // The ghost spawned by G must start at this same index, which ties the key's replay to the
    // mark the line made.
    const int mark = ghosts->lastSaved;
    EXPECT_GE(mark, 0) << "the line sent DoSpawn through its action list";
    EXPECT_TRUE(world.findObjectsOfType<GhostCar>(true).empty()) << "the first call only marks";
    seconds(1);
    press("G");
    auto spawned = world.findObjectsOfType<GhostCar>(true);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0]->startIndex(), mark);
    EXPECT_TRUE(spawned[0]->isPlaying());
}

TEST_F(TestTrack, TheGateInTheInfieldPutsTheCarOnTheStartStraight) {
    // Keeps the settled height and changes only where the car stands, so it is not dropped or sunk
    // into the ground.
    car->gameObject().setPosition({0, carAt().y, -12});
    seconds(0.5);
    press("W");
    seconds(4);
    GameObject* dest = world.find("TeleportDest");
    ASSERT_NE(dest, nullptr);
    EXPECT_NEAR(carAt().x, dest->position().x, 0.5f);
    EXPECT_LT(carAt().z, dest->position().z + 15) << "not far past the gate's destination";
}

TEST_F(TestTrack, HelpKeyHidesBothCardsTogetherAndShowsTheHint) {
    EXPECT_TRUE(shown("Canvas/Help"));
    EXPECT_TRUE(shown("Canvas/GhostCard"));
    EXPECT_FALSE(shown("Canvas/HelpHint"));
    EXPECT_NE(textOf("Canvas/Help/Text").find("throttle"), std::string::npos);
    press("H");
    EXPECT_FALSE(shown("Canvas/Help"));
    EXPECT_FALSE(shown("Canvas/GhostCard"));
    EXPECT_TRUE(shown("Canvas/HelpHint"));
    press("H");
    EXPECT_TRUE(shown("Canvas/Help"));
    EXPECT_TRUE(shown("Canvas/GhostCard"));
    EXPECT_FALSE(shown("Canvas/HelpHint"));
}

}  // namespace
}  // namespace bd::test

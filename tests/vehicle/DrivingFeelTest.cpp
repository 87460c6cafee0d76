// How the city bus drives, through its real wheel colliders on flat ground, with the keys a
// desktop player uses: W holds the gas pedal, S the brake pedal, A/D steer.
#include <algorithm>
#include <cmath>
#include <vector>

#include "BusFixture.h"

namespace bd::test {
namespace {

class DrivingFeel : public BusFixture {
protected:
    void SetUp() override {
        BusFixture::SetUp();
        placeBus(0);
    }
    // Holds W until the shown speed reaches `target`; the seconds it took, or -1.
    float accelerateTo(float target, float limit = 20) {
        key("W", true);
        float t = 0;
        while (shownSpeed() < target && t < limit) {
            step();
            t += 0.02f;
        }
        key("W", false);
        return shownSpeed() >= target ? t : -1;
    }
};

TEST_F(DrivingFeel, FullGasFromRestReachesFiftyInFiveToNineSeconds) {
    float t = accelerateTo(50);
    EXPECT_GE(t, 5.0f);
    EXPECT_LE(t, 9.0f);
}

TEST_F(DrivingFeel, BrakingFromSixtyStopsWithinFourSecondsInAStraightLine) {
    ASSERT_GT(accelerateTo(60, 30), 0);
    Vec3 start = bus->gameObject().position();
    float startYaw = yawDegrees();
    key("S", true);
    float t = 0;
    while (std::fabs(forwardSpeed()) > 0.05f && t < 10) {
        step();
        t += 0.02f;
    }
    EXPECT_LT(t, 4.0f);
    EXPECT_LT(std::fabs(bus->gameObject().position().x - start.x), 0.3f);
    EXPECT_LT(std::fabs(yawDegrees() - startYaw), 2.0f);
}

TEST_F(DrivingFeel, AfterPlacementHalfGasIsHeldBelowFiveUntilGasPassesNineTenths) {
    gas->setEnabled(false);  // the test is the pedal, rewriting the gas every frame
    float fastest = 0;
    for (int i = 0; i < 200; ++i) {
        input->gasInputMobile = 0.5f;
        step();
        fastest = std::max(fastest, shownSpeed());
    }
    EXPECT_LT(fastest, 5.0f);
    EXPECT_TRUE(bus->brakesOn);
    for (int i = 0; i < 150; ++i) {
        input->gasInputMobile = 0.95f;
        step();
    }
    EXPECT_FALSE(bus->brakesOn);
    EXPECT_GT(shownSpeed(), 5.0f);
}

TEST_F(DrivingFeel, ReverseWhileRollingForwardWithoutGasBrakesToAStop) {
    ASSERT_GT(accelerateTo(20), 0);
    run(0.3f);  // the pedal falls back to 0
    input->gear = -1;
    run(3);
    EXPECT_LT(std::fabs(forwardSpeed()), 0.1f);
    EXPECT_EQ(bus->previousGear, 1);
}

TEST_F(DrivingFeel, ReverseWithFullGasCommitsTheNewDirection) {
    ASSERT_GT(accelerateTo(20), 0);
    input->gear = -1;
    key("W", true);
    run(0.1f);
    EXPECT_EQ(bus->previousGear, -1);
    run(8);
    EXPECT_LT(forwardSpeed(), -1.0f);
    EXPECT_LE(shownSpeed(), 31.5f * 1.05f);  // the reverse limit
}

TEST_F(DrivingFeel, OutsideRunningTheBusComesToRest) {
    ASSERT_GT(accelerateTo(40), 0);
    // The level's end holds the bus; a pause does not (the paused world stands still).
    gm->gameState = GameState::LevelCompletedAnimation;
    float last = std::fabs(forwardSpeed());
    for (int i = 0; i < 150; ++i) {
        step();
        float now = std::fabs(forwardSpeed());
        if (last > 0.1f) {  // until it only rocks on its springs
            EXPECT_LE(now, last * 0.995f + 1e-4f);
        }
        last = now;
    }
    EXPECT_LT(last, 0.05f);
}

TEST_F(DrivingFeel, FullLockAtLowSpeedTurnsARealisticCircle) {
    const float diameter = fullLockTurningDiameter();
    ASSERT_GT(diameter, 0) << "the bus did not go round";
    EXPECT_GE(diameter, 16.0f);
    EXPECT_LE(diameter, 26.0f);
}

}  // namespace
}  // namespace bd::test

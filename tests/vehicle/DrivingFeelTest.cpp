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
    float yawDegrees() const {
        Vec3 f = bus->gameObject().forward();
        return std::atan2(f.x, f.z) * kRad2Deg;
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
    input->controlType = 1;
    input->OnLeftButtonDown();  // full lock after a second
    gas->setEnabled(false);
    WheelCollider* outerFront = bus->getWheels().at(1);  // front right, outside a left turn
    std::vector<Vec2> path;
    float heading = 0, lastYaw = yawDegrees();
    for (int i = 0; i < 4000 && heading < 400; ++i) {
        // Creep at about 10 on the display: a little gas below it, none above.
        input->gasInputMobile = shownSpeed() < 10 ? 1.0f : 0.0f;
        step();
        float yaw = yawDegrees();
        heading += std::fabs(std::remainder(yaw - lastYaw, 360.0f));
        lastYaw = yaw;
        if (heading > 40) {
            Vec3 p = outerFront->gameObject().position();
            path.push_back({p.x, p.z});
        }
    }
    ASSERT_GT(heading, 400) << "the bus did not go round";
    Vec2 centre{0, 0};
    for (Vec2 p : path) centre += p;
    centre /= float(path.size());
    float radius = 0;
    for (Vec2 p : path) radius += glm::length(p - centre);
    radius /= float(path.size());
    EXPECT_GE(radius, 8.0f);
    EXPECT_LE(radius, 13.0f);
}

}  // namespace
}  // namespace bd::test

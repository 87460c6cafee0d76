// How each of the five buses drives, brakes and turns, from its real template on flat ground:
// the keys press the same pedals a finger does, braking grows with the pedal without locking
// the wheels, and every bus turns tightly enough for the city's stops and bays.
#include <cmath>
#include <vector>

#include "BusFixture.h"

namespace bd::test {
namespace {

class BusFeel : public BusFixture, public ::testing::WithParamInterface<int> {
protected:
    // Holds the gas (the W key, or a finger on the pedal) until the shown speed reaches 50;
    // the seconds it took, or -1.
    float toFifty(bool withKey) {
        withKey ? key("W", true) : gas->OnGasPedalPressed();
        float t = 0;
        while (shownSpeed() < 50 && t < 20) {
            step();
            t += 0.02f;
        }
        withKey ? key("W", false) : gas->OnGasPedalReleased();
        return shownSpeed() >= 50 ? t : -1;
    }
    // The rear wheels' rim speed is well below the ground speed: the brake holds them.
    bool rearWheelsLocked() const {
        WheelCollider* w = rearWheel();
        float rim = w->rpm() * 2 * kPi / 60 * w->radius;
        return rim < 0.5f * forwardSpeed();
    }
};

TEST_P(BusFeel, TheKeyDrivesLikeTheTouchPedal) {
    placeBus(GetParam());
    float byFinger = toFifty(false);
    ASSERT_GT(byFinger, 0);
    // A new bus of the same kind, from rest, driven with the key.
    world.destroy(&bus->gameObject());
    gas->accelAmount = 0;
    step();
    placeBus(GetParam());
    float byKey = toFifty(true);
    EXPECT_NEAR(byKey, byFinger, 0.1f);
    EXPECT_GE(byFinger, 5.0f);
    EXPECT_LE(byFinger, 9.0f);
}

struct BrakeCase {
    float pedal;
    float slowing;  // m/s² the brakes add to the bus's own drag
};

TEST_P(BusFeel, BrakingGrowsWithThePedalWithoutLockingTheWheels) {
    // From 50 shown, the gas released and the brake pedal held at each value for a second;
    // the same second without the brake gives the drag of a rolling bus.
    const BrakeCase cases[] = {{0, 0}, {0.25f, 1}, {0.5f, 2.5f}, {1, 4.5f}};
    float drag = 0;
    for (const BrakeCase& c : cases) {
        placeBus(GetParam());
        ASSERT_GT(toFifty(false), 0);
        gas->setEnabled(false);
        brake->setEnabled(false);
        float v0 = forwardSpeed();
        bool locked = false;
        for (int i = 0; i < 50; ++i) {
            input->gasInputMobile = 0;
            input->brakeInputMobile = c.pedal;
            step();
            if (shownSpeed() > 20) locked = locked || rearWheelsLocked();
        }
        float slowing = v0 - forwardSpeed();
        if (c.pedal == 0) {
            drag = slowing;
        } else {
            EXPECT_NEAR(slowing - drag, c.slowing, c.slowing * 0.25f) << "pedal " << c.pedal;
            EXPECT_FALSE(locked) << "pedal " << c.pedal;
        }
        world.destroy(&bus->gameObject());
        gas->setEnabled(true);
        brake->setEnabled(true);
        gas->accelAmount = 0;
        step();
    }
}

TEST_P(BusFeel, FullLockTurnsACircleThatFitsTheCity) {
    placeBus(GetParam());
    const float diameter = fullLockTurningDiameter();
    ASSERT_GT(diameter, 0) << "the bus did not go round";
    EXPECT_GE(diameter, 18.0f);
    EXPECT_LE(diameter, 24.0f);
    if (GetParam() == 2 || GetParam() == 3) {
        EXPECT_GE(diameter, 21.0f) << "the long buses";
    }
}

INSTANTIATE_TEST_SUITE_P(Buses, BusFeel, ::testing::Values(0, 1, 2, 3, 4));

}  // namespace
}  // namespace bd::test

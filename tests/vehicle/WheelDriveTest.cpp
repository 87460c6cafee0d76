// The drive model's steps, one physics step at a time, on the city bus from its template.
#include <cmath>

#include "BusFixture.h"
#include "cameras/RotateCamera.h"
#include "platform/render/ParticleEffect.h"

namespace bd::test {
namespace {

// Sets speed, gear and input by hand, runs single steps of the bus's drive model and reads back
// torques, the brake latch and effects. drive() calls updateBus() directly, so the step sees the
// speed just placed by setShownSpeed(); tests that need time to pass use step() or run(). The bus
// carries its latch, launch ramp and previous gear from one step to the next, so tests set the
// ones they depend on before a case. Tests that write the gas themselves first switch off the
// pedal that would write it too.
class Drive : public BusFixture {
protected:
    void SetUp() override {
        BusFixture::SetUp();
        placeBus(0);
    }
    // One drive-model step with the given shared input, as the physics step would run it.
    void drive(float g, int G = 1, float b = 0, float s = 0) {
        // Written afresh on each call because a step can change it: the low-speed hold, for one,
        // puts the gas back to 0.
        input->gasInputMobile = g;
        input->gear = G;
        input->brakeInputMobile = b;
        input->steeringInputMobile = s;
        bus->updateBus();
    }
    // Takes the pedals out, so only the test writes the shared input.
    void pedalsOff() {
        gas->setEnabled(false);
        brake->setEnabled(false);
    }
};

struct LimitCase {
    // 1 shows km/h and 2 shows mph; the limit below is in that same unit.
    int unit;
    bool boost;
    int gear;
    float limit;  // shown speed from which the drive torque is cut
};

class SpeedLimits : public Drive, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SpeedLimits, DriveTorqueIsCutFromTheLimit) {
    const LimitCase& c = GetParam();
    pedalsOff();
    bus->OnSpeedDisplayChanged(c.unit);
    bus->torqueBoost = c.boost;
    // A latched brake would zero the torque as well and hide the limit. The half gas used below
    // cannot release it, since that takes more than 0.9.
    bus->brakesOn = false;
    // Makes the gear count as already engaged, so the step drives in it and does not handle a
    // change of gear.
    bus->previousGear = c.gear;
    // Half a percent to either side of the limit: for 90.9 the bus is tried at about 90.45, where
    // it must still pull, and 91.35, where it must not.
    for (float factor : {0.995f, 1.005f}) {
        // The gear doubles as the direction of travel, so -1 sets the bus rolling backwards.
        setShownSpeed(c.limit * factor, float(c.gear));
        drive(0.5f, c.gear);  // the boost's limit is set at the end of a step
        setShownSpeed(c.limit * factor, float(c.gear));
        drive(0.5f, c.gear);
        bool cut = rearWheel()->motorTorque == 0;
        EXPECT_EQ(cut, factor > 1) << "unit " << c.unit << " boost " << c.boost << " gear "
                                   << c.gear << " at " << bus->currentSpeed;
    }
}

// The forward limits lie one percent above maxSpeed: 90 gives 90.9, and the boosted 135 gives
// 136.35. In mph each limit is scaled by 0.621, so 90.9 becomes about 56.4.
INSTANTIATE_TEST_SUITE_P(KmhAndMph, SpeedLimits,
                         ::testing::Values(LimitCase{1, false, 1, 90.9f},
                                           LimitCase{1, false, -1, 31.5f},
                                           LimitCase{1, true, 1, 136.35f},
                                           LimitCase{2, false, 1, 90.9f * 0.621f},
                                           LimitCase{2, false, -1, 31.5f * 0.621f},
                                           LimitCase{2, true, 1, 136.35f * 0.621f}));

TEST_F(Drive, BrakeLatchFollowsBrakeAndGas) {
    pedalsOff();
    struct Case {
        bool before;
        float brake, gas;
        bool after;
    };
    const Case cases[] = {
        {false, 0.5f, 0.5f, true},                           // braking below 0.9 gas latches
        {true, 0, 0.95f, false},                             // gas past 0.9 without brake releases
        {true, 0.5f, 0.95f, true},                           // both: kept
        {false, 0.5f, 0.95f, false}, {true, 0, 0.5f, true},  // neither: kept
        {false, 0, 0.5f, false},
    };
    for (const Case& c : cases) {
        // Fast enough to stay out of the low-speed hold, which would latch the brake whatever the
        // pedals say.
        setShownSpeed(40);
        bus->brakesOn = c.before;
        drive(c.gas, 1, c.brake);
        EXPECT_EQ(bus->brakesOn, c.after) << c.before << " " << c.brake << " " << c.gas;
    }
}

TEST_F(Drive, LowSpeedHoldBrakesAndZeroesTheGas) {
    pedalsOff();
    setShownSpeed(3);
    drive(0.5f);
    EXPECT_TRUE(bus->brakesOn);
    EXPECT_EQ(rearWheel()->brakeTorque, bus->brakeTorque);
    EXPECT_EQ(rearWheel()->motorTorque, 0);
    // The hold clears the shared input itself, so later readers of the gas see 0 too.
    EXPECT_EQ(input->gasInputMobile, 0);
    EXPECT_EQ(frontWheel()->brakeTorque, 0);  // front wheels are never braked
}

TEST_F(Drive, LaunchRampGrowsAtFullGasOnly) {
    pedalsOff();
    bus->brakesOn = false;
    setShownSpeed(10);
    drive(1);
    drive(1);
    EXPECT_FLOAT_EQ(bus->boostTorqueFactor, 4);  // 100 per second at 0.02 s a step
    EXPECT_NEAR(rearWheel()->motorTorque, 450 + 4, 1e-3);
    // Anything short of full gas drops the ramp to 0 in one step; it does not fade.
    drive(0.99f);
    EXPECT_EQ(bus->boostTorqueFactor, 0);
    // Reverse ramps below half the ramp speed, 17.5, and pushes backwards.
    bus->previousGear = -1;
    setShownSpeed(17, -1);
    drive(1, -1);
    EXPECT_FLOAT_EQ(bus->boostTorqueFactor, 2);
    // One step of ramp, 100 * 0.02 = 2, on top of the base 450, with the sign of the gear.
    EXPECT_NEAR(rearWheel()->motorTorque, -452, 1e-3);
    setShownSpeed(18, -1);
    drive(1, -1);
    EXPECT_EQ(bus->boostTorqueFactor, 0);
}

TEST_F(Drive, ReverseWhileRollingForwardBrakesUnlessFullGas) {
    pedalsOff();
    bus->brakesOn = false;
    setShownSpeed(20);
    drive(0, -1);
    EXPECT_EQ(rearWheel()->brakeTorque, bus->brakeTorque);
    EXPECT_EQ(rearWheel()->motorTorque, 0);
    EXPECT_TRUE(bus->brakesOn);
    // The change to reverse is still pending: without full gas the bus brakes first and keeps its
    // old gear on record.
    EXPECT_EQ(bus->previousGear, 1);

    // The first half left the brake latched, so latch and speed are put back before the full-gas
    // case.
    bus->brakesOn = false;
    setShownSpeed(20);
    drive(1, -1);
    EXPECT_EQ(bus->previousGear, -1);  // committed: above 1 with gas above 0.98
    EXPECT_LT(rearWheel()->motorTorque, 0);
}

TEST_F(Drive, OutsideRunningTheBusIsHeldAndDamped) {
    pedalsOff();
    for (GameState s :
         {GameState::LevelCompletedAnimation, GameState::LevelFailed, GameState::GettingFuel}) {
        gm->gameState = s;
        // The state before left the latch set; clearing it shows that each state sets it by
        // itself.
        bus->brakesOn = false;
        setShownSpeed(40);
        Vec3 before = body->velocity();
        // Full gas without brake would normally release the latch, so this also shows that the
        // hold wins over the driver.
        drive(1);
        // One step takes half a percent off the speed: a shown 40 becomes 39.8.
        EXPECT_NEAR(glm::length(body->velocity()), glm::length(before) * 0.995f, 1e-4);
        EXPECT_EQ(rearWheel()->brakeTorque, bus->brakeTorque);
        EXPECT_EQ(rearWheel()->motorTorque, 0);
        EXPECT_TRUE(bus->brakesOn);
        EXPECT_EQ(input->gasInputMobile, 0);
    }
}

// Paused, the world stands still: the bus keeps its speed and its driver's gas for later.
TEST_F(Drive, PausedTheBusIsNeitherHeldNorDamped) {
    pedalsOff();
    gm->gameState = GameState::Paused;
    bus->brakesOn = false;
    setShownSpeed(40);
    Vec3 before = body->velocity();
    drive(1);
    // Compared exactly, because a paused step must not touch the velocity at all.
    EXPECT_EQ(body->velocity(), before);
    EXPECT_FALSE(bus->brakesOn);
    EXPECT_EQ(input->gasInputMobile, 1);
}

TEST_F(Drive, SteeringSumsTouchAndKeyboardUnclamped) {
    pedalsOff();
    key("D", true);
    run(1);  // the keyboard axis rises to 1
    drive(0, 1, 0, 1);
    // Touch and keyboard give 1 each, and their sum of 2 is not cut back to 1, so the wheels go to
    // twice maxAngle.
    EXPECT_NEAR(frontWheel()->steerAngle, 2 * bus->maxAngle, 1e-3);
    EXPECT_EQ(rearWheel()->steerAngle, 0);
    key("D", false);
    // Gives the keyboard axis time to fall back to 0, which leaves the touch input alone.
    run(1);
    drive(0, 1, 0, 1);
    EXPECT_NEAR(frontWheel()->steerAngle, bus->maxAngle, 1e-3);
    // The cab's wheel turns six times the steer angle about its own column.
    Vec3 e = bus->steeringWheel->localEulerAngles();
    // Euler angles may come back a full turn apart. With a maxAngle of 38 the target is 228, and
    // remainder makes 228 and -132 count as the same angle.
    EXPECT_NEAR(std::remainder(e.y - 6 * bus->maxAngle, 360.0f), 0, 1e-2);
}

// addSlipTorque is called directly, so no step alters the speed or the gas between the checks. The
// last two cases each break a condition, first with the latch and then with the direction of
// travel, and get the 100 back unchanged.
TEST_F(Drive, AntiSlipTriplesTheTorqueWhenRollingBack) {
    pedalsOff();
    bus->brakesOn = false;
    setShownSpeed(3, -1);  // rolling back on a slope, forward gear, full gas
    input->gasInputMobile = 1;
    int before = countClip("anti_slip");
    EXPECT_FLOAT_EQ(bus->addSlipTorque(100), 300);
    EXPECT_EQ(countClip("anti_slip") - before, 1);
    // No time has passed since the first call, so the torque is tripled again while the sound
    // stays silent.
    EXPECT_FLOAT_EQ(bus->addSlipTorque(100), 300);
    EXPECT_EQ(countClip("anti_slip") - before, 1);  // the sound waits 3 s
    bus->brakesOn = true;
    EXPECT_FLOAT_EQ(bus->addSlipTorque(100), 100);
    bus->brakesOn = false;
    setShownSpeed(10, 1);  // rolling the chosen way again
    EXPECT_FLOAT_EQ(bus->addSlipTorque(100), 100);
}

TEST_F(Drive, EnginePitchStaysBetweenOneAndOnePointFour) {
    key("W", true);
    float highest = 0;
    for (int i = 0; i < 400; ++i) {
        step();
        highest = std::max(highest, bus->engineAudio->pitch);
    }
    EXPECT_LE(highest, 1.4f);
    EXPECT_NEAR(bus->engineAudio->pitch, 1.4f, 1e-3);
    key("W", false);
    // Reverse: the wheels turn backwards, the rpm is negative, the pitch rests at 1.
    gas->setEnabled(false);
    input->gear = -1;
    input->gasInputMobile = 1;
    for (int i = 0; i < 800; ++i) {
        // Set again before every step, since a step may have cleared it.
        input->gasInputMobile = 1;
        step();
        EXPECT_GE(bus->engineAudio->pitch, 1.0f);
    }
    // Proves that the wheels really turn backwards; a bus standing still could rest at pitch 1 as
    // well.
    ASSERT_LT(bus->m_Wheels[0]->rpm(), -1);
    EXPECT_NEAR(bus->engineAudio->pitch, 1.0f, 1e-3);
}

TEST_F(Drive, WheelDustFromExactlyTwentyAndWheelSoundAroundTen) {
    ParticleEffect* dust = bus->wheelParticles[0].get();
    // The starting states matter because the sound keeps its state at exactly 10, so that speed is
    // tried from both. Dust has no such gap: 20 is on and anything below is off.
    struct Case {
        float speed;
        bool dustOn, soundOn;  // what each starts from
        bool dustAfter, soundAfter;
    };
    const Case cases[] = {
        {19.99f, false, false, false, true},  // below 20: no dust
        {20, false, false, true, true},       // exactly 20 starts it
        {20, true, true, true, true},
        {19.99f, true, true, false, true},  // and just below stops it
        {10, false, false, false, false},   // exactly 10 neither starts the sound...
        {10, false, true, false, true},     // ...nor stops it
        {9.99f, false, true, false, false},
        {10.01f, false, false, false, true},
    };
    for (const Case& c : cases) {
        c.dustOn ? dust->play() : dust->stop();
        c.soundOn ? bus->wheelAudio->play() : bus->wheelAudio->stop();
        // Written straight into the field, with wheelFx() called alone, so no step recomputes the
        // speed and the exact thresholds can be hit.
        bus->currentSpeed = c.speed;
        bus->wheelFx();
        EXPECT_EQ(dust->isPlaying(), c.dustAfter) << c.speed;
        EXPECT_EQ(bus->wheelAudio->isPlaying(), c.soundAfter) << c.speed;
    }
}

TEST_F(Drive, TorqueBoostTogglesAtMostOncePerThreeTenths) {
    int sounds0 = countClip("boost");
    bus->toggleTorqueBoost();
    // Comes at the same instant as the first toggle and is refused; had it counted, the boost
    // would be off again.
    bus->toggleTorqueBoost();
    EXPECT_TRUE(bus->torqueBoost);
    run(0.2f);
    bus->toggleTorqueBoost();
    EXPECT_TRUE(bus->torqueBoost);
    // Now 0.32 s after the accepted toggle, past the 0.3 s wait. The refused try at 0.2 s did not
    // start the wait anew.
    run(0.12f);
    bus->toggleTorqueBoost();
    EXPECT_FALSE(bus->torqueBoost);
    // Only the two accepted toggles make a sound.
    EXPECT_EQ(countClip("boost") - sounds0, 2);
}

TEST_F(Drive, TorqueBoostRaisesTheLimitAndTriplesFromTheSecondStep) {
    pedalsOff();
    bus->torqueBoost = true;
    input->gasInputMobile = 1;
    EXPECT_FLOAT_EQ(bus->addTorqueBoost(100), 100);  // exhaust starts this step
    EXPECT_FLOAT_EQ(bus->maxSpeed, 135);
    EXPECT_TRUE(bus->boostParticles[0]->isPlaying());
    EXPECT_FLOAT_EQ(bus->addTorqueBoost(100), 300);
    input->gasInputMobile = 0.5f;
    // Half gas doubles the torque where full gas tripled it, and the exhaust stops.
    EXPECT_FLOAT_EQ(bus->addTorqueBoost(100), 200);
    EXPECT_FALSE(bus->boostParticles[0]->isPlaying());
    bus->torqueBoost = false;
    // The call after switching off both returns the plain torque and brings the limit back from
    // 135 to 90.
    EXPECT_FLOAT_EQ(bus->addTorqueBoost(100), 100);
    EXPECT_FLOAT_EQ(bus->maxSpeed, 90);
}

TEST_F(Drive, SuspensionLiftMovesStepwiseAndRefusesWhileMoving) {
    float normal = bus->wheelDefaultTargetPosition;
    bus->toggleSuspensionLift();
    EXPECT_TRUE(bus->suspensionLiftActive);
    EXPECT_FALSE(bus->canToggleSuspension);
    run(0.5f);
    float partWay = bus->m_Wheels[0]->suspensionSpring.targetPosition;
    // Lifting lowers targetPosition, so a value under normal but still over wheelMaxTargetPosition
    // means the springs are on their way.
    EXPECT_LT(partWay, normal);
    EXPECT_GT(partWay, bus->wheelMaxTargetPosition);
    bus->toggleSuspensionLift();  // refused while moving
    EXPECT_TRUE(bus->suspensionLiftActive);
    run(3);
    for (WheelCollider* w : bus->getWheels()) {
        EXPECT_FLOAT_EQ(w->suspensionSpring.targetPosition, bus->wheelMaxTargetPosition);
        EXPECT_FLOAT_EQ(w->suspensionSpring.spring, 35000);
    }
    EXPECT_TRUE(bus->canToggleSuspension);
    EXPECT_EQ(countClip("knock"), 1);  // the completed sound
    bus->toggleSuspensionLift();
    run(3);
    for (WheelCollider* w : bus->getWheels()) {
        EXPECT_FLOAT_EQ(w->suspensionSpring.targetPosition, normal);
    }
}

TEST_F(Drive, TurnSignalsOpenOnHardSteeringAndCloseThreeSecondsAfter) {
    bus->currentSpeed = 20;
    bus->signalFx(-30);  // beyond half of 38 to the left
    EXPECT_TRUE(bus->leftSignal);
    bus->signalFx(-20);  // still beyond 10: stays
    EXPECT_TRUE(bus->leftSignal);
    EXPECT_FALSE(bus->isInvoking("closeLeftSignal"));
    bus->signalFx(-5);
    EXPECT_FALSE(bus->leftSignal);
    // The flag drops at once, while the closing itself is left to a delayed call.
    EXPECT_TRUE(bus->isInvoking("closeLeftSignal"));
    bus->signalFx(30);
    EXPECT_TRUE(bus->rightSignal);
    bus->currentSpeed = 4;  // too slow for a new signal
    // Near-straight steering ends the right signal first, so the hard left that follows is judged
    // on speed alone.
    bus->signalFx(5);
    bus->signalFx(-30);
    EXPECT_FALSE(bus->leftSignal);
}

TEST_F(Drive, ReverseBeeperRunsOncePerReverseEngagement) {
    input->gear = -1;
    gas->setEnabled(false);
    int before = countClip("reverse_beep");
    run(2.5f);  // beeps at 0, 1.2 and 2.4 s
    EXPECT_TRUE(bus->bReverseGear);
    EXPECT_EQ(countClip("reverse_beep") - before, 3);
    input->gear = 1;
    // The next beep would fall at 3.6 s and this runs on to 3.8 s, so a beeper that had kept going
    // would be counted.
    run(1.3f);
    EXPECT_FALSE(bus->bReverseGear);
    EXPECT_EQ(countClip("reverse_beep") - before, 3);
}

TEST_F(Drive, DoorsHideWhileOpen) {
    ASSERT_EQ(bus->doors.size(), 2u);
    bus->openDoors();
    for (auto& d : bus->doors) EXPECT_FALSE(d->activeSelf());
    bus->closeDoors();
    for (auto& d : bus->doors) EXPECT_TRUE(d->activeSelf());
}

TEST_F(Drive, SetUpFromTheTemplate) {
    EXPECT_EQ(bus->getWheels().size(), 4u);
    EXPECT_EQ(gm->maxSteeringAngle, bus->maxAngle);
    EXPECT_FALSE(bus->gameObject().find("Body/Mirrors")->activeSelf());
    EXPECT_FALSE(bus->brakeMaterial->isEmissionEnabled() && bus->currentSpeed > 1);
    for (WheelCollider* w : bus->getWheels()) EXPECT_EQ(w->gameObject().childCount(), 1u);
    ASSERT_TRUE(bus->engineAudio && bus->boostAudio);
    EXPECT_TRUE(bus->engineAudio->isPlaying());
}

TEST_F(Drive, MphReadsTheSavedUnit) {
    EXPECT_EQ(bus->speedDisplay, 1);
    bus->OnSpeedDisplayChanged(2);
    EXPECT_FLOAT_EQ(bus->maxSpeed, 90 * 0.621f);
    // The speed is given in the unit on display, so this is 30 mph, and currentSpeed must still
    // read 30 after a step.
    setShownSpeed(30);
    bus->updateBus();
    EXPECT_NEAR(bus->currentSpeed, 30, 1e-3);
    bus->OnSpeedDisplayChanged(1);
    // Switching back gives 90 exactly, so changing units does not wear the limit down by repeated
    // scaling.
    EXPECT_FLOAT_EQ(bus->maxSpeed, 90);
}

}  // namespace
}  // namespace bd::test

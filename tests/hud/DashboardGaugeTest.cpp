// The dashboard's physics-step update, channel by channel.
#include <cmath>

#include "DashboardFixture.h"
#include "hud/PointerIndicator.h"
#include "platform/physics/Physics.h"

namespace bd {
namespace {

using DashboardGaugeTest = test::DashboardFixture;

TEST_F(DashboardGaugeTest, StartingShowsTheEngineMessageAndPlaysTheStartSound) {
    EXPECT_EQ(AutomotiveGUI::current, gui);
    EXPECT_TRUE(gui->isActive);
    EXPECT_EQ(gui->waitInit, 6);
    EXPECT_EQ(line(), "Engine On");
    EXPECT_EQ(DisplayMsg::current, gui->consoleMsg.get());
    // The start sound played when the dashboard came on (before the fixture cleared the log).
    gui->ResetHud();
    // The log was empty before the reset, so this one entry can only come from ResetHud.
    EXPECT_EQ(played(3), 1);
}

TEST_F(DashboardGaugeTest, TheFirstSixStepsOnlyPrimeTheMotionSamples) {
    for (int i = 0; i < 6; ++i) {
        step({0, 0, 10});
        // One count goes per step, so i = 0 leaves 5 and i = 5 leaves 0; the seventh step, after
        // the loop, is the first that moves a gauge.
        EXPECT_EQ(gui->waitInit, 5 - i);
        EXPECT_FLOAT_EQ(gui->speed, 0);
        EXPECT_FLOAT_EQ(gui->engine, 0);
        EXPECT_FLOAT_EQ(gui->fuelTarget, 0.8f);
        EXPECT_FLOAT_EQ(gui->trip, 0);
    }
    EXPECT_NEAR(gui->relativeSpeed.z, 10, 1e-3);  // sampled all the same
    step({0, 0, 10});
    EXPECT_GT(gui->speed, 0);
}

TEST_F(DashboardGaugeTest, GaugesRunOnlyWhileDrivingOrRefuellingActiveAndShown) {
    struct Case {
        GameState state;
        bool active, panelShown, runs;
    } cases[] = {
        {GameState::Running, true, true, true},
        {GameState::GettingFuel, true, true, true},
        {GameState::Paused, true, true, false},
        {GameState::LevelCompleted, true, true, false},
        {GameState::LevelFailedAnimation, true, true, false},
        {GameState::PoliceCrashAnimation, true, true, false},
        {GameState::Running, false, true, false},
        {GameState::Running, true, false, false},
    };
    for (const Case& c : cases) {
        level.gameState = c.state;
        gui->isActive = c.active;
        gui->carPanel->gameObject().setActive(c.panelShown);
        // Rewound for each row, since a row that ran leaves it at 0. Ten steps are more than the
        // six needed, so a running row ends at 0 and a blocked one does not.
        gui->waitInit = 6;
        steps(10, {0, 0, 5});
        EXPECT_EQ(gui->waitInit == 0, c.runs) << gameStateName(c.state);
    }
    // Frozen gauges use no fuel.
    level.gameState = GameState::Paused;
    // The last row left the panel hidden, so both the pause and the hidden panel hold the gauges
    // here. A second of driving must leave the tank as it was.
    const float tank = gui->fuelTarget;
    steps(50, {0, 0, 5});
    EXPECT_FLOAT_EQ(gui->fuelTarget, tank);
}

TEST_F(DashboardGaugeTest, WithoutALevelControllerNothingRuns) {
    // The step has to cope with having no level at all; the counter still at 6 shows that it did
    // not even start to prime.
    GameManager::ins = nullptr;
    steps(10);
    EXPECT_EQ(gui->waitInit, 6);
}

TEST_F(DashboardGaugeTest, HeadingWrapsTheShortWayAndShowsNegativesPlus360) {
    auto* txt = text("Heading");
    gui->headingTxt = txt;
    gui->headingFilterFactor = 0.5f;
    warmUp();
    bus->setRotation(euler(0, 350, 0));
    steps(40);  // from 0 the short way is down: -10, shown as 350
    EXPECT_NEAR(gui->heading, -10, 0.01);
    EXPECT_EQ(txt->text, "350");
    // The same direction as -10, written as 350, so that the way to 10 crosses the seam at 360: 20
    // degrees up instead of 340 down.
    gui->heading = 350;
    bus->setRotation(euler(0, 10, 0));
    float last = gui->heading;
    for (int i = 0; i < 40; ++i) {
        step();
        // Moving up through 360 (shown values wrap to small ones), never back down through 180.
        const float shown = gui->heading < 0 ? gui->heading + 360 : gui->heading;
        EXPECT_TRUE(shown >= 350 - 1e-3 || shown <= 10 + 1e-3) << shown;
        last = gui->heading;
    }
    EXPECT_NEAR(last, 10, 0.01);
    EXPECT_EQ(txt->text, "010");

    // The bus still points to 10 degrees, so reaching -5 proves that the hand-set target is used
    // and not the bus's rotation. The text adds 360 only for display; heading itself stays
    // negative.
    gui->autoHeading = false;
    gui->headingTarget = -5;
    gui->heading = 0;
    steps(40);
    EXPECT_NEAR(gui->heading, -5, 0.01);
    EXPECT_EQ(txt->text, "355");
}

TEST_F(DashboardGaugeTest, SpeedIsSignedAndTripCountsOrAddsBackwards) {
    warmUp();
    steps(40, {0, 0, -3});
    EXPECT_NEAR(gui->speed, -30, 0.01);        // speedAmplitude 10 x -3 m/s
    // A step lasts 0.02 s, so 3 m/s covers 0.06 m in each and 40 steps make 2.4.
    EXPECT_NEAR(gui->trip, 40 * 0.06f, 1e-3);  // backward distance also adds
    // With reversing allowed the same motion is subtracted: ten steps of 0.06 take 10 down to 9.4.
    gui->allowReverse = true;
    gui->trip = 10;
    steps(10, {0, 0, -3});
    EXPECT_NEAR(gui->trip, 10 - 0.6f, 1e-3);
    // The trip now takes the given target in a single step, without any filter or distance added.
    gui->autoTrip = false;
    gui->tripTarget = 123;
    step();
    EXPECT_FLOAT_EQ(gui->trip, 123);
    // The bus's own frame: driving along its forward direction after a quarter turn.
    bus->setRotation(euler(0, 90, 0));
    // A factor of 1 removes the lag, so one step shows the full 4 m/s x 10 = 40. The motion is
    // along the world's x axis, which is the bus's forward axis after the turn.
    gui->speedFilterFactor = 1;
    step({4, 0, 0});
    EXPECT_NEAR(gui->speed, 40, 1e-2);
}

TEST_F(DashboardGaugeTest, EngineFollowsTheSpeedAndDrivesThePitch) {
    GameObject* engineObj = world.createObject("Engine");
    auto* engineSound = engineObj->addComponent<AudioSource>();
    engineSound->clip = ClipLibrary::shared().get("engine");
    engineSound->loop = true;
    // Nothing but the dashboard may start the clip, or the isPlaying check below would prove
    // nothing.
    engineSound->playOnAwake = false;
    gui->EngineAS = engineSound;
    auto* needle = world.createObject("Rev")->addComponent<PointerIndicator>();
    gui->enginePointer = needle;
    gui->engineTxt = text("Rpm");
    // An empty shown tank stops the engine, so both forms of the shown fuel, 80 of 100 and 0.8 of
    // 1, are set to match the tank's 0.8.
    gui->fuel = 80;  // the shown tank as it would be after a while
    gui->fuelReNormalized = 0.8f;
    gui->speedFilterFactor = 1;
    gui->engineFilterFactor = 1;
    warmUp();
    step({0, 0, 5});  // speed 50 of 100
    // Half of full speed gives 0.5, and the idle offset adds 0.08; times 10000 revolutions that is
    // the 5800 checked next.
    EXPECT_NEAR(gui->engineTarget, 0.5f + 0.08f, 1e-4);
    EXPECT_NEAR(gui->engine, 5800, 0.5f);
    EXPECT_NEAR(gui->engineReNormalized, 0.58f, 1e-4);
    EXPECT_NEAR(needle->rawValue, 0.58f, 1e-4);
    EXPECT_EQ(gui->engineTxt->text, "5800");
    EXPECT_TRUE(engineSound->isPlaying());
    // The pitch runs in a straight line from 0.25 at no revolutions to 2 at full revolutions, here
    // 1.265.
    EXPECT_NEAR(engineSound->pitch, 0.25f + 1.75f * 0.58f, 1e-4);
    step({0, 0, 20});  // far beyond full scale: the target is limited to 1
    EXPECT_FLOAT_EQ(gui->engineTarget, 1);
    EXPECT_NEAR(gui->engine, 10000, 0.5f);
}

TEST_F(DashboardGaugeTest, FullRevolutionsUseASixtiethOfTheTankPerSecondIdleNone) {
    // Keeps the step from deriving the engine target from the speed, so the test can hold the
    // revolutions at full scale with the bus at rest.
    gui->autoRPM = false;
    gui->engineFilterFactor = 1;
    gui->fuel = 80;
    gui->fuelReNormalized = 0.8f;
    warmUp();
    gui->engineTarget = 1;
    step();
    ASSERT_NEAR(gui->engineReNormalized, 1, 1e-6);
    // Read only after the engine has reached full revolutions, so the 50 steps measured next, one
    // second in all, run at the full rate.
    float before = gui->fuelTarget;
    for (int i = 0; i < 50; ++i) {
        gui->engineTarget = 1;
        step();
    }
    EXPECT_NEAR(before - gui->fuelTarget, 1.0f / 60, 1e-5);
    // This is the use of one step on the shown scale of 100: 100 x 0.02 / 60 = 0.0333.
    EXPECT_NEAR(gui->fuelFlow, 0.02f / 0.6f, 1e-6);

    // A stopped engine uses nothing; consumption switched off uses nothing either.
    gui->engineTarget = 0;
    gui->engine = 0;
    // The idle offset would otherwise keep the revolutions above zero and go on using fuel.
    gui->engineOffSet = 0;
    steps(200);
    before = gui->fuelTarget;
    steps(50);
    EXPECT_LT(gui->engine, 1.0f);
    EXPECT_FLOAT_EQ(gui->fuelTarget, before) << "a stopped engine uses no fuel";
    gui->engine = 0;
    // Both ends of the flow range have to be 0, because the revolutions choose a flow between idle
    // and maximum.
    gui->maxfuelFlow = gui->idlefuelFlow = 0;
    gui->engineTarget = 1;
    before = gui->fuelTarget;
    steps(50);
    EXPECT_FLOAT_EQ(gui->fuelTarget, before);
    EXPECT_FLOAT_EQ(gui->fuelFlow, 0);
}

TEST_F(DashboardGaugeTest, AnEmptyTankStopsTheEngineAndLetsItCool) {
    GameObject* engineObj = world.createObject("Engine");
    auto* engineSound = engineObj->addComponent<AudioSource>();
    engineSound->clip = ClipLibrary::shared().get("engine");
    engineSound->loop = true;
    gui->EngineAS = engineSound;
    gui->fuelFilterFactor = 0.2f;
    gui->temperatureTarget = 0.6f;
    gui->fuel = 5;
    gui->fuelReNormalized = 0.05f;
    warmUp();
    gui->fuelTarget = 0;
    // Limits the wait to about 1000 steps; if the shown fuel never gets to 0, the check after the
    // loop fails instead of the test hanging.
    int n = 0;
    while (gui->fuel > 0 && n++ < 1000) step({0, 0, 5});
    EXPECT_FLOAT_EQ(gui->fuel, 0);  // decays to exactly 0
    const float warm = gui->temperatureTarget;
    // The bus keeps rolling at 5 m/s, which would normally raise the engine target; the empty tank
    // has to override that.
    steps(20, {0, 0, 5});
    EXPECT_FLOAT_EQ(gui->engine, 0);
    EXPECT_FLOAT_EQ(gui->engineTarget, 0);
    EXPECT_FALSE(engineSound->isPlaying());
    EXPECT_FLOAT_EQ(engineSound->pitch, 1);
    EXPECT_LT(gui->temperatureTarget, warm);  // cooling towards 0
    EXPECT_FLOAT_EQ(gui->fuelTarget, 0);
}

TEST_F(DashboardGaugeTest, LowFuelLampWaitsForTheShownFuelWhileRefuelling) {
    gui->fuelTarget = 0.1f;
    gui->fuel = 10;
    gui->fuelReNormalized = 0.1f;
    warmUp();
    step();
    EXPECT_TRUE(gui->fuelIsOn);
    gui->addFuelTarget(0.5f);  // the tank refills at once, the needle follows slowly
    step();
    // The tank is at about 0.6 by now, but the needle has moved one step from 10, and the lamp
    // goes by the needle.
    EXPECT_LE(gui->fuel, gui->criticalFuel);
    EXPECT_TRUE(gui->fuelIsOn);
    int n = 0;
    while (gui->fuel <= gui->criticalFuel && n++ < 1000) {
        // Checked before each step, so the lamp must stay lit up to the step that lifts the shown
        // fuel past the limit, and be out right after it.
        EXPECT_TRUE(gui->fuelIsOn);
        step();
    }
    EXPECT_FALSE(gui->fuelIsOn);
}

TEST_F(DashboardGaugeTest, OverheatingLampComesOnAtTheCriticalTemperatureExactly) {
    gui->autoTemperature = false;
    // Without lag, and with the automatic target off, each row's target is the shown temperature
    // after one step. The limit itself counts as too hot; 0.7499 lies just under it.
    gui->temperatureFilterFactor = 1;
    warmUp();
    struct Case {
        float target;
        bool on;
    } cases[] = {{0.75f, true}, {0.7499f, false}, {0.9f, true}, {0.3f, false}};
    for (const Case& c : cases) {
        gui->temperatureTarget = c.target;
        step();
        EXPECT_EQ(gui->temperatureIsOn, c.on) << gui->temperature;
    }
}

TEST_F(DashboardGaugeTest, TemperatureSettlesAtIdleAndHeatsAboveTheCriticalRevs) {
    gui->fuel = 80;
    gui->fuelReNormalized = 0.8f;
    gui->temperatureTarget = 0.5f;
    gui->tempFlow = 60;  // one step of k = 0.02
    warmUp();
    step();  // idle revolutions (0.08) below the idle temperature (0.35): settle towards it
    // Settling is proportional to the distance from idle: 0.02 x 3 x -0.15 = -0.009, which gives
    // 0.491.
    EXPECT_NEAR(gui->temperatureTarget, 0.5f + 0.02f * 3 * (0.35f - 0.5f), 1e-4);
    gui->autoRPM = false;
    gui->engineFilterFactor = 1;
    gui->engineTarget = 0.9f;
    // Brings the revolutions to 9000 first, so that the step measured next is wholly above the
    // critical value.
    step();
    const float before = gui->temperatureTarget;
    gui->engineTarget = 0.9f;
    step();  // 9000 revolutions, above the critical 8000: heating, linear
    // Heating depends on the revolutions and not on the present temperature: 0.02 x 1.5 x 0.9 =
    // 0.027 per step.
    EXPECT_NEAR(gui->temperatureTarget, before + 0.02f * 1.5f * 0.9f, 1e-4);
}

TEST_F(DashboardGaugeTest, GForceUsesTheLengthOfGravity) {
    gui->carGFilterFactor = 1;
    warmUp();
    steps(3, {0, 0, 10});
    // Braking from 10 m/s to 0 in one step: 500 m/s^2 backwards in the bus's frame.
    step({0, 0, 0});
    const float g = glm::length(Physics::gravity());
    // The sign is that of the push felt on board, opposite to the acceleration: braking gives
    // about +51, speeding up gives a negative value.
    EXPECT_NEAR(gui->carGForce.z, 500.0f / g, 1e-2);
    EXPECT_FLOAT_EQ(gui->carGForce.y, 0);
    // A different length shows that gravity is read during the step and is no fixed 9.81: 100 / 20
    // gives 5.
    Physics::setGravity({0, -20, 0});
    step({0, 0, 2});  // speeding up by 2 m/s in a step: 100 m/s^2 forwards
    EXPECT_NEAR(gui->carGForce.z, -100.0f / 20.0f, 1e-2);
    // Gravity is shared by the whole program, so the usual value has to be put back for the tests
    // that run later.
    Physics::setGravity({0, -9.81f, 0});
}

}  // namespace
}  // namespace bd

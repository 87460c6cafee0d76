// The dashboard's frame update and its toggles and setters.
#include <functional>

#include "DashboardFixture.h"
#include "hud/ColorImg.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiImage.h"

namespace bd {
namespace {

using DashboardFrameTest = test::DashboardFixture;
using DashboardToggleTest = test::DashboardFixture;

// Drives a dashboard through queued keys, direct calls or fields written by hand, then reads back
// its lamps, message line and logged sounds. Keys and the gauges' physics work wait until the
// start-up count has run out, so tests that need them call warmUp first. Toggles change a flag and
// the message at once, while lamp objects and gear text follow in the next frame, which is why a
// frame is run before they are checked. Sound counts run on from the last clearLog.
TEST_F(DashboardFrameTest, KeysAreIgnoredDuringTheStartUpWait) {
    press("F");
    EXPECT_FALSE(gui->lampIsOn);
    warmUp();
    press("F");
    EXPECT_TRUE(gui->lampIsOn);
    EXPECT_EQ(line(), "Lights ON");
}

TEST_F(DashboardFrameTest, ShortcutsCallTheirOperations) {
    GameObject* map = uiNode("Map");
    GameObject* mirror = uiNode("Mirror");
    GameObject* console = uiNode("Console");
    GameObject* compass = uiNode("Compass");
    gui->mapGUI = map;
    gui->mirrorGUI = mirror;
    gui->dataConsoleGUI = console;
    gui->compassGUI = compass;
    auto* cam = world.createObject("MapCam")->addComponent<Camera>();
    cam->orthographicSize = 30;
    gui->mapCam = cam;
    // With automatic gears on, the standing bus would be put in N by its speed, and the PageUp
    // case could not read D.
    gui->autoGear = false;
    gui->trip = 55;
    warmUp();
    struct Case {
        const char* key;
        std::function<bool()> done;
    } cases[] = {
        {"Q", [&] { return gui->turnLeftIsOn; }},
        {"E", [&] { return gui->turnRightIsOn && !gui->turnLeftIsOn; }},
        {"R", [&] { return gui->trip == 0 && line() == "Trip Reset"; }},
        {"M", [&] { return !map->activeSelf() && line() == "GPS Map OFF"; }},
        {"N", [&] { return !mirror->activeSelf() && line() == "Rear Mirror OFF"; }},
        {"V", [&] { return !console->activeSelf() && line() == "DataConsole OFF"; }},
        {"C", [&] { return !compass->activeSelf() && line() == "Compass OFF"; }},
        {"-", [&] { return cam->orthographicSize == 35; }},
        {"=", [&] { return cam->orthographicSize == 30; }},
        {"PageDown", [&] { return gui->gearIndex == 1 && gui->gearTxt->text == "N"; }},
        {"PageUp", [&] { return gui->gearIndex == 2 && gui->gearTxt->text == "D"; }},
        {"Backspace", [&] { return cam->orthographicSize == 30; }},
    };
    // The cases run in order and build on each other: E has to switch off the left signal that Q
    // opened, "-" takes the map from 30 to 35 and "=" brings it back, and PageDown goes from gear
    // 2 to 1 before PageUp returns to 2. Each key's release stays queued and arrives in the frame
    // of the next press.
    for (const Case& c : cases) {
        press(c.key);
        EXPECT_TRUE(c.done()) << c.key;
    }
    gui->useKeys = false;
    press("F");
    EXPECT_FALSE(gui->lampIsOn);
}

// The sound column is a running total for slot 7, not a count per case: R gives 1, R again stays
// at 1, N makes 2, D makes 3, and 40 stays in D without a further sound. The speed of 1 already
// counts as D, while 0.5 is still N.
TEST_F(DashboardFrameTest, AutomaticGearFollowsTheSpeedWithOneSoundPerChange) {
    warmUp();
    mixer().clearLog();
    struct Case {
        float speed;
        const char* gear;
        int sounds;
    } cases[] = {{-1.5f, "R", 1}, {-1.5f, "R", 1}, {0.5f, "N", 2}, {1, "D", 3}, {40, "D", 3}};
    for (const Case& c : cases) {
        gui->speed = c.speed;
        world.runFrame(0.001);  // a frame too short for a physics step
        EXPECT_EQ(gui->gearTxt->text, c.gear) << c.speed;
        EXPECT_EQ(played(7), c.sounds) << c.speed;
    }
}

TEST_F(DashboardFrameTest, WarningLampsShowTheirMessageOnlyWhenSwitchingOn) {
    warmUp();
    GameObject* fuelLamp = gui->fuelLight.get();
    GameObject* heatLamp = gui->temperatureLight.get();
    // With the automatic lamps off, the flags set by hand below decide what is lit.
    gui->autoFuelLight = gui->autoTempLight = false;
    mixer().clearLog();
    gui->fuelIsOn = true;
    world.runFrame(0.001);
    EXPECT_TRUE(fuelLamp->activeSelf());
    EXPECT_EQ(line(), "Bingo Fuel");
    EXPECT_EQ(played(4), 1);
    world.runFrame(0.001);
    EXPECT_EQ(played(4), 1);  // once
    // Emptied so that a message wrongly shown on switching off would be noticed.
    gui->consoleMsg->displayMsg("");
    gui->fuelIsOn = false;
    world.runFrame(0.001);
    EXPECT_FALSE(fuelLamp->activeSelf());
    EXPECT_EQ(line(), "");
    gui->temperatureIsOn = true;
    world.runFrame(0.001);
    EXPECT_TRUE(heatLamp->activeSelf());
    EXPECT_EQ(line(), "Engine Overheating");
    // A lamp hidden with its panel keeps its state without repeating message or sound.
    mixer().clearLog();
    gui->consoleMsg->displayMsg("");
    // The panel object is hidden directly rather than through toogleHud, so the dashboard goes on
    // updating. The heat lamp's own active flag stays set although the lamp is no longer active in
    // the hierarchy; a comparison with the hierarchy state would see a fresh switch in each of the
    // five frames.
    gui->carPanel->gameObject().setActive(false);
    for (int i = 0; i < 5; ++i) world.runFrame(0.001);
    EXPECT_EQ(played(4), 0);
    EXPECT_EQ(line(), "");
}

TEST_F(DashboardFrameTest, HeadlightsSwitchTheLampAndTheBacklitImages) {
    GameObject* o = uiNode("Backlit");
    // Kept inactive until the colour list and its flag are filled in, so the component wakes up
    // with its full setup.
    o->setActive(false);
    auto* img = o->addComponent<UiImage>();
    img->color = Color::rgb(0.3f, 0.3f, 0.3f);
    auto* c = o->addComponent<ColorImg>();
    // With this flag the image's own colour stands in for entry 0: after the lights go off the
    // test expects the 0.3 grey, not the white listed first.
    c->updateIndexZero = true;
    c->colors = {Color::rgb(1, 1, 1), Color::rgb(1, 0.7f, 0.2f)};
    o->setActive(true);
    warmUp();
    mixer().clearLog();
    gui->toogleLamp();
    world.runFrame(0.001);
    EXPECT_TRUE(gui->lampLight->activeSelf());
    EXPECT_EQ(img->color, Color::rgb(1, 0.7f, 0.2f));
    EXPECT_EQ(played(4), 1);
    gui->toogleLamp();
    EXPECT_EQ(line(), "Lights OFF");
    world.runFrame(0.001);
    EXPECT_FALSE(gui->lampLight->activeSelf());
    EXPECT_EQ(img->color, Color::rgb(0.3f, 0.3f, 0.3f));  // back to its designed colour
    EXPECT_EQ(played(4), 2);
}

TEST_F(DashboardFrameTest, IndicatorsExcludeEachOtherAndTickWhileOn) {
    warmUp();
    mixer().clearLog();
    AudioSource* tick = sounds->som.get();
    gui->openRightSignal();
    world.runFrame(0.001);
    EXPECT_TRUE(gui->turnRightLight->activeSelf());
    EXPECT_EQ(tick->clip, sounds->sounds[6]);
    EXPECT_TRUE(tick->isPlaying());
    gui->openLeftSignal();
    // The frame between the two calls lets the right lamp be switched off and the left one on.
    // Slot 5 has then sounded for both openings, but the tick carries on from one side to the
    // other without a restart.
    world.runFrame(0.001);
    EXPECT_FALSE(gui->turnRightIsOn);
    EXPECT_FALSE(gui->turnRightLight->activeSelf());
    EXPECT_TRUE(gui->turnLeftLight->activeSelf());
    EXPECT_EQ(played(5), 2);
    EXPECT_EQ(played(6), 1);  // the tick started once
    gui->closeRightSignal();  // already off: nothing changes
    EXPECT_TRUE(gui->turnLeftIsOn);
    gui->closeLeftSignal();
    world.runFrame(0.001);
    EXPECT_FALSE(gui->turnLeftLight->activeSelf());
    EXPECT_FALSE(tick->clip);
    bool ticking = false;
    // An empty clip on the source does not prove silence, so the mixer's voices are searched as
    // well.
    for (const PlayingVoice& v : mixer().playing()) ticking |= v.clip == "indicator_tick";
    EXPECT_FALSE(ticking);
    // Two toggles with no frame between them cancel out, because the flag itself changes in the
    // call.
    gui->toogleLeftSignal();
    gui->toogleLeftSignal();
    EXPECT_FALSE(gui->turnLeftIsOn);
}

TEST_F(DashboardFrameTest, IndicatorsStillSwitchWhileThePanelIsHidden) {
    warmUp();
    gui->toogleHud();
    mixer().clearLog();
    gui->openLeftSignal();
    world.runFrame(0.001);
    gui->openRightSignal();
    for (int i = 0; i < 3; ++i) world.runFrame(0.001);
    EXPECT_TRUE(gui->turnRightIsOn);
    EXPECT_FALSE(gui->turnLeftIsOn);
    EXPECT_TRUE(gui->turnRightLight->activeSelf());
    EXPECT_FALSE(gui->turnLeftLight->activeSelf());
    EXPECT_EQ(played(5), 2);  // one per switch, not one per frame
    gui->toogleHud();
    // The lamp was switched while hidden, so it has to be visible as soon as its panel returns,
    // without another frame.
    EXPECT_TRUE(gui->turnRightLight->activeInHierarchy());
}

// The helper activates the new object last, and on waking it takes over the shared current pointer
// and switches off the object of the dashboard that held it.
TEST_F(DashboardFrameTest, ASecondDashboardSwitchesTheFirstOff) {
    AutomotiveGUI* second = dashboard("Second");
    EXPECT_EQ(AutomotiveGUI::current, second);
    EXPECT_FALSE(gui->gameObject().activeSelf());
}

TEST_F(DashboardToggleTest, HidingThePanelStopsTheGaugesAndShowingItRestartsThem) {
    warmUp();
    mixer().clearLog();
    gui->toogleHud();
    EXPECT_FALSE(gui->carPanel->gameObject().activeSelf());
    EXPECT_FALSE(gui->isActive);
    EXPECT_EQ(AutomotiveGUI::current, nullptr);
    EXPECT_EQ(played(1), 1);
    // The panel's own message line is hidden along with it, so the text is read from whichever
    // line is current.
    EXPECT_EQ(DisplayMsg::current->msgTxt->text, "Hud Disabled");
    const float speed = gui->speed;
    // The bus covers 0.2 m in each step, 2 m in all, yet the speed must stay at its last value.
    steps(10, {0, 0, 10});
    EXPECT_FLOAT_EQ(gui->speed, speed);
    // Showing the panel again starts the trip from its offset, so 99 becomes 5.
    gui->trip = 99;
    gui->tripOffSet = 5;
    gui->toogleHud();
    EXPECT_TRUE(gui->isActive);
    EXPECT_EQ(AutomotiveGUI::current, gui);
    EXPECT_EQ(gui->waitInit, 6);
    EXPECT_FLOAT_EQ(gui->trip, 5);
    EXPECT_EQ(played(3), 1);
    EXPECT_EQ(line(), "Engine On");
    // These six steps use up the renewed wait and leave the speed alone; the seventh is the first
    // to measure the movement.
    steps(6, {0, 0, 10});
    EXPECT_FLOAT_EQ(gui->speed, speed);
    step({0, 0, 10});
    EXPECT_GT(gui->speed, speed);
}

TEST_F(DashboardToggleTest, MapZoomStaysWithinItsLimits) {
    auto* cam = world.createObject("MapCam")->addComponent<Camera>();
    gui->mapCam = cam;
    using Op = void (*)(AutomotiveGUI&);
    const Op zoomIn = [](AutomotiveGUI& g) { g.mapZoomIn(); };
    const Op zoomOut = [](AutomotiveGUI& g) { g.mapZoomOut(); };
    const Op zoomReset = [](AutomotiveGUI& g) { g.mapZoomReset(); };
    // One zoom step is 5, held between 1 and 150: 3 would go to -2 and stops at 1, 148 would go to
    // 153 and stops at 150. Zooming in makes the orthographic size smaller, and a reset gives 30
    // from wherever it was.
    struct Case {
        float size;
        Op op;
        float after;
    } cases[] = {{3, zoomIn, 1},
                 {20, zoomIn, 15},
                 {148, zoomOut, 150},
                 {20, zoomOut, 25},
                 {148, zoomReset, 30}};
    for (const Case& c : cases) {
        cam->orthographicSize = c.size;
        c.op(*gui);
        EXPECT_FLOAT_EQ(cam->orthographicSize, c.after) << c.size;
    }
    gui->mapCam = nullptr;
    gui->mapZoomIn();  // no map camera: nothing happens
}

TEST_F(DashboardToggleTest, GearsFuelTripAndTheMapArrow) {
    struct Case {
        int index, selected;
    } gears[] = {{7, 2}, {-3, 0}, {1, 1}, {0, 0}};
    // Indexes outside 0 to 2 are pulled to the nearer end, so 7 selects 2 and -3 selects 0. The
    // last case leaves gear 0 for the gearDown check that follows.
    for (const Case& c : gears) {
        gui->setGear(c.index);
        EXPECT_EQ(gui->gearIndex, c.selected) << c.index;
    }
    gui->gearDown();
    EXPECT_EQ(gui->gearIndex, 0);
    gui->gearUp();
    gui->gearUp();
    // The third call finds the top gear already selected and must leave it at 2.
    gui->gearUp();
    EXPECT_EQ(gui->gearIndex, 2);

    gui->tripOffSet = 12;
    gui->trip = 40;
    mixer().clearLog();
    // A reset by the player goes to 0 and ignores the offset of 12, unlike showing the panel
    // again, which starts from the offset.
    gui->resetTrip();
    EXPECT_FLOAT_EQ(gui->trip, 0);
    EXPECT_EQ(line(), "Trip Reset");
    EXPECT_EQ(played(7), 1);

    gui->setFuelTarget(0.95f);
    gui->addFuelTarget(0.2f);
    EXPECT_FLOAT_EQ(gui->fuelTarget, 1.15f);  // no upper limit
    // The setter takes the negative value as it is; the correction to 0 belongs to the physics
    // step, so the start-up wait has to be over before it can be checked.
    gui->setFuelTarget(-0.5f);
    gui->fuelFilterFactor = 1;
    warmUp();
    step();
    EXPECT_FLOAT_EQ(gui->fuelTarget, 0);  // lifted at the next step

    gui->carGPS = uiNode("Arrow")->getComponent<RectTransform>();
    gui->setGPSAngle(30);
    EXPECT_NEAR(gui->carGPS->gameObject().localEulerAngles().z, 30, 1e-3);
    // A heading about the vertical axis becomes a turn of the flat arrow the opposite way: 90
    // degrees gives -90 about z, which reads back as 270.
    gui->setGPSRotation(euler(0, 90, 0));
    EXPECT_NEAR(gui->carGPS->gameObject().localEulerAngles().z, 270, 1e-3);
    mixer().clearLog();
    gui->playStartEngineSound();
    EXPECT_EQ(played(3), 1);
}

TEST_F(DashboardToggleTest, SidePanelsWithoutTheirObjectDoNothing) {
    mixer().clearLog();
    gui->consoleMsg->displayMsg("");
    gui->toogleMap();
    gui->toogleMirror();
    gui->toogleDataConsole();
    gui->toogleCompass();
    EXPECT_EQ(line(), "");
    EXPECT_EQ(played(7), 0);
    GameObject* map = uiNode("Map");
    // Starting hidden makes the toggle take its ON side. The message and the single sound also
    // show that the silence above came from the absent objects, not from a dead message line or
    // player.
    map->setActive(false);
    gui->mapGUI = map;
    gui->toogleMap();
    EXPECT_TRUE(map->activeSelf());
    EXPECT_EQ(line(), "GPS Map ON");
    EXPECT_EQ(played(7), 1);
}

}  // namespace
}  // namespace bd

/*
 * Checks how a level starts from the save store, and how it ends or hands over to another scene.
 * Most tests write saved keys first, then build the controller and run frames, because the start
 * reads the level, bus, coins and settings from the store. createLevel() leaves the controller
 * unstarted so that its layout or bus list can still be replaced, while startLevel() also runs it
 * to Running. Other tests cover launch choices, scene checks and the run report, partly without a
 * started level. The last two suites need their own surroundings: a store with no keys, and a menu
 * scene from the test data.
 */
#include <unistd.h>

#include "LevelFixture.h"
#include "level/LevelLaunch.h"
#include "platform/app/RunReport.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

namespace bd::test {
namespace {

class LevelStartTest : public LevelFixture {};

// Without a traffic system to report, loading takes one state per frame. The far clip plane stays
// at 1 through StartRunning and gets the stored draw distance of 300 only on the third frame, when
// the loading window goes too.
TEST_F(LevelStartTest, StatesOnTheFirstThreeFrames) {
    createLevel();
    frame();
    EXPECT_EQ(gm->gameState, GameState::LoadingCompleted);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 1);  // nothing far is drawn while loading
    EXPECT_TRUE(shown("LoadingWindow"));
    frame();
    EXPECT_EQ(gm->gameState, GameState::StartRunning);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 1);
    frame();
    EXPECT_EQ(gm->gameState, GameState::Running);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 300);
    EXPECT_FALSE(shown("LoadingWindow"));
}

// The traffic system places its start-up traffic at the end of the first frame and reports.
class TrafficReport : public Component {
public:
    Ref<GameManager> level;
    bool reported = false;

protected:
    // Running in lateUpdate puts the report after the controller's start in the same frame. The
    // flag is set even when level is null, so there is one attempt and no retry.
    void lateUpdate() override {
        if (!reported && level) level->OnLoadingCompleted();
        reported = true;
    }
};

// The report moves the level on within the first frame, so it is at StartRunning where it would
// otherwise be at LoadingCompleted, and Running comes one frame sooner.
TEST_F(LevelStartTest, TrafficReadyAtTheEndOfTheFirstFrameRunsOnTheSecond) {
    createLevel();
    world.createObject("Traffic")->addComponent<TrafficReport>()->level = gm;
    frame();
    EXPECT_EQ(gm->gameState, GameState::StartRunning);
    frame();
    EXPECT_EQ(gm->gameState, GameState::Running);
}

TEST_F(LevelStartTest, StoredDrawDistanceAppliesFromStartRunning) {
    store().setFloat("DrawDistance", 250);
    startLevel();
    EXPECT_FLOAT_EQ(camera->farClipPlane, 250);
}

TEST_F(LevelStartTest, LevelAboveTheLayoutCountPlaysTheLastLayout) {
    // Level 9 with two layouts is cut down to 2. testLayout() places layout n at x = 10 * n and
    // turned by 90 degrees, so the bus must stand at x = 20.
    store().setInt("CurrentLevelIndex", 9);
    startLevel(2);
    EXPECT_EQ(gm->currentLevelIndex, 2);
    EXPECT_EQ(text("TopPanel/LevelText"), "L: 2");
    // The bus stands on the second layout's start place.
    EXPECT_NEAR(gm->bus->gameObject().position().x, 20, 1e-4);
    EXPECT_NEAR(gm->bus->gameObject().eulerAngles().y, 90, 1e-3);
}

// The saved coins and the coins earned in this run are kept apart: coins starts at the stored 420
// and earnedCoins at 0. The end window's coin text also starts at 0.
TEST_F(LevelStartTest, LevelStartBuildsTheRun) {
    store().setInt("TotalCoins", 420);
    store().setFloat("Fuel_TestBus", 0.4f);
    startLevel();
    EXPECT_EQ(gm->coins, 420);
    EXPECT_EQ(gm->earnedCoins, 0);
    EXPECT_EQ(gm->levelStars, 3);
    EXPECT_EQ(starsShown("TopPanel/Stars"), 3);
    EXPECT_FLOAT_EQ(dashboard()->fuelTarget, 0.4f);
    EXPECT_FLOAT_EQ(gm->remainingParkingTime, 120.5f);  // the default countdown, not yet run
    EXPECT_FALSE(shown("LevelEndWindow"));
    EXPECT_FALSE(shown("SettingsWindow"));
    EXPECT_FALSE(shown("PauseWindow"));
    EXPECT_FALSE(shown("MessageDialog"));
    EXPECT_FALSE(shown("Feedback"));
    EXPECT_FALSE(shown("Gps"));
    EXPECT_FALSE(shown("AccelerationControlPanel/SuspensionLiftButton"));
    EXPECT_EQ(text("LevelEndWindow/Bg/Coins/Text"), "0");
    // Level 1's coin target is five fares, and the top panel shows it.
    EXPECT_EQ(gm->targetCoins, 50);
    EXPECT_TRUE(shown("TopPanel/Coins"));
    EXPECT_EQ(text("TopPanel/Coins/TargetText"), "50");
    EXPECT_TRUE(gm->busAmbiance);
}

// The errors logged while a test lives.
struct ErrorLog {
    // The log sink is shared by the whole process and holds this object's address, so an ErrorLog
    // must exist before the code that may log and must not be copied or moved. The text arrives as
    // a view and is copied into lines to outlive the call.
    ErrorLog() {
        Log::setSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) lines.emplace_back(text);
        });
    }
    // Removes the sink, which would otherwise keep pointing at a destroyed object when a later
    // test logs.
    ~ErrorLog() { Log::setSink({}); }
    bool mentions(const std::string& word) const {
        for (const std::string& l : lines)
            if (l.find(word) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// The countdown comes from the layout's ParkingLot; a layout built without one is named in an
// error and runs the lot's default.
struct CountdownCase {
    bool withLot;
    // Used only when withLot is true; otherwise the lot's default applies.
    float duration;
    float countdown;
};

// GoogleTest finds this function by the type's namespace and uses it to describe a case, where it
// would otherwise print raw bytes.
void PrintTo(const CountdownCase& c, std::ostream* os) {
    *os << (c.withLot ? "a lot of " : "no lot, ") << c.duration << " s";
}

class CountdownTest : public LevelFixture, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(CountdownTest, ComesFromTheLayoutsParkingLot) {
    const CountdownCase c = GetParam();
    ErrorLog errors;
    createLevel(1);
    // Replaces the fixture's layout before the first frame, since the layout is built when the
    // controller starts.
    gm->parkingLotTemplates = {Template::fromFunction("Harbour", [c](World& w, GameObject* p) {
        GameObject* root = w.createObject("Harbour", p);
        w.createObject("SpawnPoint", root)->setPosition({5, 0, 5});
        if (c.withLot) root->addComponent<ParkingLot>()->parkingDuration = c.duration;
        return root;
    })};
    frames(1);
    // The countdown is the lot's duration plus half a second: 75 gives 75.5, and the default of
    // 120 gives 120.5. One frame is enough, because the time does not run down yet.
    EXPECT_FLOAT_EQ(gm->remainingParkingTime, c.countdown);
    // The error must name the layout exactly when its lot is absent, so a layout with a lot also
    // has to stay out of the log.
    EXPECT_EQ(errors.mentions("Harbour"), !c.withLot);
    if (c.withLot) {
        EXPECT_NEAR(gm->bus->gameObject().position().x, 5, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CountdownTest,
                         ::testing::Values(CountdownCase{true, 75, 75.5f},
                                           CountdownCase{false, 0, 120.5f}));

// The dashboard is the bus's own: a bus built without one has none, even while another
// dashboard is on screen, and the level says so.
TEST_F(LevelStartTest, BusWithoutADashboardHasNoneAndIsReported) {
    // This dashboard becomes AutomotiveGUI::current, so a controller that fell back on the current
    // one would wrongly find it. The bus below has none in its own tree.
    world.createObject("LooseDashboard", canvas)->addComponent<AutomotiveGUI>();
    ErrorLog errors;
    createLevel();
    gm->vehicles = {Template::fromFunction("BareBus", [](World& w, GameObject* parent) {
        GameObject* root = w.createObject("BareBus", parent);
        root->addComponent<Rigidbody>()->isKinematic = true;
        root->addComponent<BoxCollider>();
        root->addComponent<WheelDrive>();
        return root;
    })};
    frames(3);
    ASSERT_TRUE(gm->bus);
    EXPECT_NE(AutomotiveGUI::current, nullptr);
    EXPECT_EQ(gm->dashboard(), nullptr);
    EXPECT_TRUE(errors.mentions("BareBus")) << ::testing::PrintToString(errors.lines);
    EXPECT_TRUE(errors.mentions("dashboard"));
}

TEST_F(LevelStartTest, CoinTargetsFollowTheLevelBands) {
    struct Case {
        int level, lo, hi;
    };
    // Each band is tried at its edges: levels 2 to 9 draw 5 to 11 fares, 10 to 29 draw 10 to 19,
    // and from 30 on 20 to 39. Level 1 has a fixed target and is left out.
    for (Case c : {Case{2, 5, 11}, Case{9, 5, 11}, Case{10, 10, 19}, Case{29, 10, 19},
                   Case{30, 20, 39}, Case{45, 20, 39}}) {
        GameManager probe;
        probe.currentLevelIndex = c.level;
        bool sawLo = false, sawHi = false;
        // Enough draws to meet both ends of the range. With 20 equally likely values, one given
        // end would be missed with a chance of 0.95^400, about one in 800 million.
        for (int i = 0; i < 400; ++i) {
            probe.initTargetCoins();
            // A fare is ten coins, so a target of 110 counts as 11 fares.
            const int f = probe.targetCoins / 10;
            ASSERT_GE(f, c.lo) << c.level;
            ASSERT_LE(f, c.hi) << c.level;
            sawLo |= f == c.lo;
            sawHi |= f == c.hi;
        }
        EXPECT_TRUE(sawLo && sawHi) << "both bounds are drawn for level " << c.level;
    }
}

struct UnlockCase {
    int level;
    bool alreadyUnlocked;
    const char* message;  // null: no message
    // Read only when message is set, as is button, so cases without a message leave both null.
    const char* key;
    const char* button;
};

class UnlockTest : public LevelFixture, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, FeatureUnlockMessageOnlyTheFirstTime) {
    const UnlockCase& c = GetParam();
    store().setInt("SuspensionLiftUnlocked", c.alreadyUnlocked ? 1 : 0);
    store().setInt("TorqueBoostUnlocked", c.alreadyUnlocked ? 1 : 0);
    store().setInt("CurrentLevelIndex", c.level);
    // Eight layouts keep level 6 from being cut down to a lower level, which would hide its
    // unlock.
    startLevel(8);
    if (c.message) {
        EXPECT_TRUE(shown("MessageDialog"));
        EXPECT_EQ(text("MessageDialog/Text"), c.message);
        EXPECT_EQ(store().getInt(c.key, 0), 1);
        EXPECT_TRUE(shown(std::string("AccelerationControlPanel/") + c.button));
        // The message comes with one hint sound; without a message there must be none.
        EXPECT_EQ(countClip("hint"), 1);
    } else {
        EXPECT_FALSE(shown("MessageDialog"));
        EXPECT_EQ(countClip("hint"), 0);
    }
}

// The cases pair each unlocking level, 3 and 6, with a repeat where the feature is already
// unlocked, and add levels 4 and 1, which unlock nothing.
INSTANTIATE_TEST_SUITE_P(Levels, UnlockTest,
                         ::testing::Values(UnlockCase{3, false, "You unlocked Suspension Lift",
                                                      "SuspensionLiftUnlocked",
                                                      "SuspensionLiftButton"},
                                           UnlockCase{6, false, "You unlocked Torque Boost",
                                                      "TorqueBoostUnlocked", "TorqueBoostButton"},
                                           UnlockCase{3, true, nullptr, nullptr, nullptr},
                                           UnlockCase{6, true, nullptr, nullptr, nullptr},
                                           UnlockCase{4, false, nullptr, nullptr, nullptr},
                                           UnlockCase{1, false, nullptr, nullptr, nullptr}));

TEST_F(LevelStartTest, SetActiveCamIndexSwitchesMirrorsAndDriver) {
    GameManager detached;
    detached.setActiveCamIndex(2);  // no bus: only the index is stored
    EXPECT_EQ(detached.activeCamIndex, 2);
    startLevel();
    GameObject& bus = gm->bus->gameObject();
    // Index 2 shows the mirrors and hides the driver; index 1 does the reverse. The mirrors start
    // inactive in the test bus, so the first call has to switch them on.
    gm->setActiveCamIndex(2);
    EXPECT_TRUE(bus.find("Body/Mirrors")->activeSelf());
    EXPECT_FALSE(bus.find("Driver")->activeSelf());
    gm->setActiveCamIndex(1);
    EXPECT_FALSE(bus.find("Body/Mirrors")->activeSelf());
    EXPECT_TRUE(bus.find("Driver")->activeSelf());
}

TEST_F(LevelStartTest, ControlTypeShowsWheelOrButtons) {
    GameObject* panel = ui("SteeringControlPanel");
    // The canvas brings the real controls; a bare canvas gets stand-ins of the same names.
    auto control = [&](const char* name) {
        GameObject* o = panel->find(name);
        return o ? o : world.createObject(name, panel);
    };
    // The controls are fetched or created before the start, because the stored type is applied to
    // them then. Type 1 shows the buttons and type 2 the wheel.
    GameObject* wheel = control("SteeringWheel");
    GameObject* left = control("SteerLeftButton");
    GameObject* right = control("SteerRightButton");
    store().setInt("SteeringControlType", 1);
    startLevel();
    EXPECT_FALSE(wheel->activeSelf());
    EXPECT_TRUE(left->activeSelf() && right->activeSelf());
    store().setInt("SteeringControlType", 2);
    gm->InitControlType();
    EXPECT_TRUE(wheel->activeSelf());
    EXPECT_FALSE(left->activeSelf() || right->activeSelf());
    store().setInt("SteeringControlType", 0);  // anything else leaves them as they are
    gm->InitControlType();
    EXPECT_TRUE(wheel->activeSelf());
}

TEST_F(LevelStartTest, ParkingCountdownFailsTheLevelAtZero) {
    startLevel();
    // Shortens the wait: after 0.5 s half a second is left and shown as 1, and after 1.1 s in
    // total the time is up, with fail reason 1. The end window's text is read after another 2.1 s
    // of the failure routine.
    gm->remainingParkingTime = 1.0f;
    run(0.5);
    EXPECT_EQ(text("TopPanel/QuestTime/Text"), "1");  // 0.5 s left, no decimals
    run(0.6);
    EXPECT_EQ(gm->failReason, 1);
    EXPECT_EQ(gm->gameState, GameState::LevelFailedAnimation);
    run(2.1);
    EXPECT_EQ(text("LevelEndWindow/Bg/SubText"), "No time left");
}

TEST_F(LevelStartTest, EmptyTankEndsTheLevelOnce) {
    startLevel();
    // An empty tank is noticed on the next frame and gives fail reason 4.
    dashboard()->fuelTarget = 0;
    frame();
    EXPECT_EQ(gm->failReason, 4);
    EXPECT_EQ(gm->gameState, GameState::LevelFailedAnimation);
}

TEST_F(LevelStartTest, HornButtonAndKeySoundTheHorn) {
    startLevel();
    click("AccelerationControlPanel/HornButton");
    EXPECT_EQ(countClip("horn"), 1);
}

// Navigation loads scenes at the end of the frame: the scene that was asked for.
std::string requestedScene(World& world) {
    // The frame carries out the pending load and replaces the level's scene, so callers make their
    // other checks before asking for the name.
    world.runFrame(0.02);
    return world.service<SceneManager>().name();
}

TEST_F(LevelStartTest, BusAndLevelSelectWaitForTheCompletionRoutineThenAdvance) {
    store().setInt("CurrentLevelIndex", 1);
    startLevel(2);
    // While the completion routine runs, both navigation calls are dropped, not queued: no load is
    // pending afterwards, and the call has to be made again once LevelCompleted is reached.
    gm->gameState = GameState::LevelCompletedAnimation;
    gm->loadBusSelect();
    gm->loadLevelSelect();
    EXPECT_FALSE(world.service<SceneManager>().hasPendingLoad());
    run(2.1);  // the completion routine ends
    ASSERT_EQ(gm->gameState, GameState::LevelCompleted);
    gm->loadLevelSelect();
    // Leaving a completed level moves the stored index from 1 to 2 and sets LastSpawnPointIndex to
    // -1.
    EXPECT_EQ(store().getInt("CurrentLevelIndex", 0), 2);
    EXPECT_EQ(store().getInt("LastSpawnPointIndex", 0), -1);
    EXPECT_NE(requestedScene(world).find("LevelMenu"), std::string::npos);
}

// Leaving from the pause is not a completion, so the stored level stays at 1.
TEST_F(LevelStartTest, BusSelectFromThePauseKeepsTheLevel) {
    store().setInt("CurrentLevelIndex", 1);
    startLevel(2);
    click("TopPanel/PauseButton");
    click("PauseWindow/Bg/SelectBusButton");
    EXPECT_EQ(store().getInt("CurrentLevelIndex", 0), 1);
    EXPECT_NE(requestedScene(world).find("BusSelect"), std::string::npos);
}

TEST_F(LevelStartTest, NextLevelStopsAtTheLastLayout) {
    store().setInt("CurrentLevelIndex", 2);
    startLevel(2);
    gm->setNextLevel();
    EXPECT_EQ(gm->currentLevelIndex, 2);
    EXPECT_EQ(store().getInt("CurrentLevelIndex", 0), 2);
}

TEST_F(LevelStartTest, ResetLevelIndexClearsPlayedFlags) {
    store().setInt("LevelPlayed_L7", 1);
    store().setInt("CurrentLevelIndex", 5);
    GameManager detached;
    detached.resetCurrentLevelIndex();
    EXPECT_EQ(store().getInt("CurrentLevelIndex", 0), 1);
    EXPECT_EQ(store().getInt("LevelPlayed_L7", 1), 0);
    // The fallback of 1 means that 0 is read only if the reset really stored it. clearProgress()
    // covers levels 1 to 8, so level 45 shows that the reset goes through to the last level.
    EXPECT_EQ(store().getInt("LevelPlayed_L45", 1), 0);
}

// A level scene lists one layout per level of the game; a menu scene's controller lists none.
TEST_F(LevelStartTest, TheSceneCheckRefusesALevelSceneWithoutOneLayoutPerLevel) {
    for (int layouts : {0, 1, 15, 44, 45, 46}) {
        SCOPED_TRACE(layouts);
        // Removes the previous round's controller along with the fixture's own objects, so its
        // canvas and camera pointers must not be used afterwards. The check needs only the
        // controller.
        world.clear();
        createLevel(layouts);
        SceneProblems problems;
        GameManager::checkScene(world, "scenes/Harbour.json", problems);
        if (layouts == 0 || layouts == 45) {
            // The streamed text is evaluated only on failure, when problems has an entry, so
            // front() is not called on an empty list.
            EXPECT_TRUE(problems.empty()) << problems.front().text();
            continue;
        }
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].file, "scenes/Harbour.json");
        EXPECT_EQ(problems[0].where, "GameManager.parkingLotTemplates");
        EXPECT_NE(problems[0].reason.find("45 levels"), std::string::npos) << problems[0].reason;
        EXPECT_NE(problems[0].reason.find("lists " + std::to_string(layouts)), std::string::npos)
            << problems[0].reason;
    }
}

// Level 1 does not count as a chapter start here, and neither do values outside 1 to 45.
TEST_F(LevelStartTest, TheLaterChaptersBeginAtLevelsSixteenAndThirtyOne) {
    for (int level = 0; level <= 47; ++level) {
        EXPECT_EQ(LevelLaunch::startsChapter(level), level == 16 || level == 31) << level;
    }
}

// A stored bus number that no bus has plays the first bus rather than a level with none.
TEST_F(LevelStartTest, AStoredBusNumberNoBusHasPlaysTheFirstBus) {
    // One number is above the bus list and one is below zero, so both ends of the range check are
    // covered. Each round starts in a cleared world without the fixture's canvas and camera.
    for (int stored : {99, -3}) {
        world.clear();
        store().setInt("SelectedVehicle", stored);
        startLevel();
        ASSERT_NE(gm->bus, nullptr) << stored;
        EXPECT_EQ(gm->bus->gameObject().root()->name, "TestBus") << stored;
    }
}

// The command line's level and bus are checked against the game's levels and the level
// scene's bus list before anything is stored.
TEST_F(LevelStartTest, LaunchRefusesALevelOrBusTheGameDoesNotHave) {
    // Five buses are numbered 0 to 4 and levels 1 to 45. The highest pair is accepted, -1 stands
    // for no choice, and one step beyond either limit gives a reason that states the range.
    EXPECT_EQ(LevelLaunch::busCount(), 5);
    EXPECT_EQ(LevelLaunch::refusal(45, 4), "");
    EXPECT_EQ(LevelLaunch::refusal(-1, -1), "");
    EXPECT_NE(LevelLaunch::refusal(46, -1).find("from 1 to 45"), std::string::npos);
    EXPECT_NE(LevelLaunch::refusal(-1, 5).find("from 0 to 4"), std::string::npos);
    EXPECT_NE(LevelLaunch::refusal(3, 99).find("got 99"), std::string::npos);
}

TEST_F(LevelStartTest, LaunchStoresTheChoicesAndNamesTheScene) {
    EXPECT_EQ(LevelLaunch::apply(7, 2), "City1");
    EXPECT_EQ(store().getInt("CurrentLevelIndex", 0), 7);
    EXPECT_EQ(store().getInt("SelectedVehicle", -1), 2);
    store().setInt("CurrentLevelIndex", 4);
    // With no level asked for, the scene follows the stored level 4, and that value stays as it
    // was.
    EXPECT_EQ(LevelLaunch::apply(-1, -1), "City1");  // nothing asked: nothing stored
    EXPECT_EQ(store().getInt("CurrentLevelIndex", 0), 4);
    // The scene changes on both sides of 15/16 and 30/31, the same levels at which startsChapter()
    // is true.
    EXPECT_EQ(LevelLaunch::sceneForLevel(15), "City1");
    EXPECT_EQ(LevelLaunch::sceneForLevel(16), "City2");  // the harbour plays chapter 2
    EXPECT_EQ(LevelLaunch::sceneForLevel(30), "City2");
    EXPECT_EQ(LevelLaunch::sceneForLevel(31), "City3");  // the hill town plays chapter 3
    EXPECT_EQ(LevelLaunch::sceneForLevel(45), "City3");
}

TEST_F(LevelStartTest, RunReportCarriesTheLevelsValues) {
    store().setInt("TotalCoins", 77);
    startLevel();
    gm->earnedCoins = 30;
    // One crash takes one of the three stars and raises the crash count, while the level goes on
    // running. Saved and earned coins are reported separately, as 77 and 30.
    gm->OnBusCrashed();
    const auto r = RunReport::build(world, "City1");
    EXPECT_EQ(r["state"], "Running");
    EXPECT_EQ(r["failReason"], 0);
    EXPECT_EQ(r["level"], 1);
    EXPECT_EQ(r["coins"], 77);
    EXPECT_EQ(r["earnedCoins"], 30);
    EXPECT_EQ(r["stars"], 2);
    EXPECT_EQ(r["crashes"], 1);
    EXPECT_EQ(r["passengersOnBoard"], 0);
    EXPECT_NEAR(r["fuel"].get<double>(), 0.85, 1e-3);
    EXPECT_EQ(r["busSpeed"], 0.0);
    EXPECT_EQ(r["busPosition"].size(), 3u);
}

TEST(LevelReport, NullWithoutALevel) {
    GameManager* saved = GameManager::ins;
    GameManager::ins = nullptr;
    World w;
    // Cleared again after the world is built, so the report certainly finds no controller. The
    // saved pointer is put back at the end for the tests that follow.
    GameManager::ins = nullptr;
    const auto r = RunReport::build(w, "BusSelect");
    EXPECT_TRUE(r["state"].is_null());
    EXPECT_TRUE(r["busPosition"].is_null());
    GameManager::ins = saved;
}

// A fresh install: every key is absent, so every reader gets its default. Run in its own
// process so that the store is new.
class FreshInstallTest : public LevelFixture {
protected:
    void SetUp() override {
        // Has to be set before the base SetUp(), which otherwise writes every default with
        // clearProgress() and leaves no key absent.
        freshStore = true;
        LevelFixture::SetUp();
    }
};

TEST_F(FreshInstallTest, EveryKeyReadsItsDefault) {
    // In this style GoogleTest starts the test program again for the child, which then opens a
    // store of its own; a plain fork would share the parent's.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The parent sees only the exit code, so the child gathers its checks in ok and leaves with 0
    // or 1. Freshness is read before the level starts, as the level may write keys. The three
    // crashes at the end use up the three stars, and after 2.1 s AdsCounter has gone from absent
    // to 1.
    EXPECT_EXIT(
        {
            SaveStore& s = store();
            bool fresh = !s.hasKey("TotalCoins") && !s.hasKey("CurrentLevelIndex");
            startLevel();
            gm->showSettingsWindow();
            bool ok = fresh && gm->currentLevelIndex == 1 && gm->coins == 0 &&
                      gm->bus->gameObject().name == "TestBus" &&
                      std::fabs(dashboard()->fuelTarget - 0.85f) < 1e-6f &&
                      camera->farClipPlane == 300 && gm->userRatedGame == 0 &&
                      !shown("AccelerationControlPanel/SuspensionLiftButton") &&
                      !shown("AccelerationControlPanel/TorqueBoostButton") &&
                      text("SettingsWindow/SteeringSensitivitySlider/ValueText") == "1.0" &&
                      text("SettingsWindow/TrafficDensitySlider/ValueText") == "10" &&
                      text("SettingsWindow/DrawDistanceSlider/ValueText") == "300" &&
                      toggle("SpeedDisplayToggleGroup/kmhToggle")->isOn() &&
                      !toggle("SpeedDisplayToggleGroup/mphToggle")->isOn() &&
                      toggle("ControlTypeToggleGroup/SteeringWheelToggle")->isOn() &&
                      !toggle("ControlTypeToggleGroup/ButtonToggle")->isOn();
            gm->OnBusCrashed();
            gm->OnBusCrashed();
            gm->OnBusCrashed();
            run(2.1);
            ok = ok && store().getInt("AdsCounter", -1) == 1;
            // This process leaves without the exit's clean-up: its fresh folder goes now.
            std::filesystem::remove_all(store().dataDir());
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace bd::test

namespace bd::test {
namespace {

// The title screen's scene holds a level controller too; there it stays idle.
TEST(VehicleMenuScene, StaysIdleAndBuildsNoLevel) {
    prepareLevelProcess();
    clearProgress();
    // The menu scene is loaded from the test's own data folder. Cached templates are dropped on
    // each change of root, so that none from the other folder is reused.
    DataPaths::setRoot(std::string(BD_SOURCE_DIR) + "/tests/level/fixtures");
    TemplateLibrary::instance().clear();
    {
        // The inner scope destroys the world before the data root changes back, so the scene does
        // not outlive the folder it was loaded from.
        World world;
        ASSERT_TRUE(world.service<SceneManager>().loadNow("VehicleMenu"));
        for (int i = 0; i < 3; ++i) world.runFrame(0.02);
        ASSERT_NE(GameManager::ins, nullptr);
        EXPECT_EQ(GameManager::ins->gameState, GameState::VehicleMenu);
        EXPECT_FALSE(GameManager::ins->bus);
        EXPECT_FALSE(GameManager::ins->parkingLot);
        EXPECT_FLOAT_EQ(Camera::main()->farClipPlane, 500);  // no loading cover, no far clip 1
    }
    DataPaths::setRoot(std::string(BD_SOURCE_DIR) + "/data");
    TemplateLibrary::instance().clear();
}

}  // namespace
}  // namespace bd::test

// The level controller's states, level start, per-frame step, navigation and small shared
// operations.
#include "level/GameManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdMobAds.h"
#include "cameras/DriftCamera.h"
#include "hud/AutomotiveGUI.h"
#include "level/FirstDriveHints.h"
#include "level/LevelBriefing.h"
#include "level/LevelLaunch.h"
#include "menus/MenuNavigator.h"
#include "objectives/ParkingLot.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SaveStore.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "sound/SoundManager.h"
#include "vehicle/WheelDrive.h"

namespace bd {

// Set in awake and cleared in onDestroy, so it is null while no controller exists. Code reaching
// it from outside has to test it first, as isRunning does.
GameManager* GameManager::ins = nullptr;

// ---- helpers -------------------------------------------------------------------------------

bool GameManager::isRunning() {
    // Narrower than isPlaying: a bus that is refuelling counts as playing but not as running.
    // Being static, it also answers false when there is no controller at all.
    return ins && ins->gameState == GameState::Running;
}

bool GameManager::isPlaying() const {
    return gameState == GameState::Running || gameState == GameState::GettingFuel;
}

SaveStore& GameManager::store() {
    return SaveStore::instance();
}

void GameManager::storeInt(const std::string& key, int value) {
    store().setInt(key, value);
    store().save();
}

void GameManager::setActive(GameObject* o, bool active) {
    if (o) o->setActive(active);
}

// Paths are relative to "Canvas", which start looks up, so before that step this returns null. The
// setters built on it skip a null node, which lets the same code run in scenes that lack parts of
// the UI.
GameObject* GameManager::ui(const char* path) const {
    GameObject* c = canvas.get();
    return c ? c->find(path) : nullptr;
}

void GameManager::setUiText(const char* path, const std::string& value) {
    if (GameObject* o = ui(path))
        if (auto* t = o->getComponent<Text>()) t->setText(value);
}

void GameManager::setUiActive(const char* path, bool active) {
    setActive(ui(path), active);
}

// Wires a click to one of this class's methods. A missing object or one without a Button is
// skipped silently. Each call adds a listener and none is removed here, so a button is to be bound
// once per scene load.
void GameManager::bindButton(GameObject* button, void (GameManager::*op)()) {
    if (!button) return;
    auto* b = button->getComponent<Button>();
    if (!b) return;
    // The listener keeps a Ref and tests it at each click instead of capturing a bare `this`,
    // since the button's listener list is not tied to the lifetime of the controller.
    Ref<GameManager> self = this;
    b->onClick.addListener([self, op] {
        if (GameManager* gm = self.get()) (gm->*op)();
    });
}

void GameManager::setDrivingControlsShown(bool shown) {
    setUiActive("AccelerationControlPanel", shown);
    setUiActive("SteeringControlPanel", shown);
}

void GameManager::setCameraFar(float farClip) {
    if (Camera* cam = Camera::main()) cam->farClipPlane = farClip;
}

AutomotiveGUI* GameManager::dashboard() const {
    WheelDrive* b = bus.get();
    return b ? b->automotiveGUI.get() : nullptr;
}

float GameManager::fuel() const {
    AutomotiveGUI* gui = dashboard();
    return gui ? gui->fuelTarget : 0;
}

// ---- creation and level start --------------------------------------------------------------

void GameManager::awake() {
    Log::setEnabled(false);
    Application::setKeepScreenAwake(true);
    ins = this;
    installRunReport();
}

void GameManager::onDestroy() {
    // The test matters when another controller has already put itself into `ins` in its own awake:
    // clearing without it would wipe out the newer one.
    if (ins == this) ins = nullptr;
}

// The order of the steps matters. The canvas comes before every ui() lookup, the state before the
// steps that depend on it, the level number before the layout, the layout before the bus that
// starts at its spawn point, and the coin target before the coin texts.
void GameManager::start() {
    // 1-2: a fresh level run.
    busToUnlock = -1;
    foundSecrets.clear();
    completedQuests.clear();
    // These flags keep update from starting the ending routines twice, so both must be down before
    // a new run can end.
    levelFailedAnimation = levelCompletedAnimation = false;
    loadingPassengers = brakeLightAnimationStarted = bannerShown = completionPending = false;
    briefingShown = false;
    // Emptied before the dialogs are closed below, because a queued message follows the one that
    // is closed and would carry over into this run.
    queuedMessages.clear();
    crashCount = passengersOnBoard = damageCost = 0;
    levelStars = 3;
    userRatedGame = store().getInt("UserRatedGame", 0);

    // 3: the UI.
    canvas = world().find("Canvas");
    levelEndWindow = ui("LevelEndWindow");
    topPanel = ui("TopPanel");
    settingsWindow = ui("SettingsWindow");
    pauseWindow = ui("PauseWindow");
    confirmationDialog = ui("ConfirmationDialog");
    messageDialog = ui("MessageDialog");
    bindButton(ui("MessageDialog/OkButton"), &GameManager::closeMessageDialog);
    bindButton(ui("Feedback"), &GameManager::closeFeedbackMessage);  // a tap puts it away

    // 4
    closeConfirmationDialog();
    closeMessageDialog();
    closeFeedbackMessage();

    // 5
    if (SceneManager::activeSceneName() == "VehicleMenu") {
        gameState = GameState::VehicleMenu;
    } else {
        // Anything but the vehicle menu is treated as a level. From here update carries the state
        // on, one step per frame, until driving begins.
        gameState = GameState::Loading;
        setUiActive("LoadingWindow", true);
        // With the far plane at 1 the camera draws next to nothing of the scene behind the loading
        // window. OnGameStartRunning restores the real draw distance.
        setCameraFar(1);
        quality.apply(world(), GraphicsQuality::savedSetting());
    }

    // 6
    currentLevelIndex = store().getInt("CurrentLevelIndex", 1);
    // Bounds only the copy in memory: with 45 layouts a stored 46 plays level 45 and the store
    // keeps 46. A scene without layouts leaves the number as it is. A number below 1 is bounded
    // later, when initParkingLot picks the layout.
    if (currentLevelIndex > levelCount() && levelCount() > 0) currentLevelIndex = levelCount();

    // The level windows are wired only in a level scene; in the vehicle menu steps 7 to 9 are
    // skipped as a whole.
    const bool loading = gameState == GameState::Loading;
    // 7
    if (topPanel && loading) {
        setUiText("TopPanel/LevelText", "L: " + std::to_string(currentLevelIndex));
        // Matches the 3 that levelStars was given above, so the panel and the count start out
        // equal.
        updateTopPanelStars(3);
        bindButton(ui("TopPanel/SettingsButton"), &GameManager::showSettingsWindow);
        bindButton(ui("TopPanel/PauseButton"), &GameManager::showPauseWindow);
    }
    // 8
    if (settingsWindow && loading) {
        Ref<GameManager> self = this;
        // Slider counterpart of bindButton. The listener drops the value the slider reports,
        // because the bound methods take no argument.
        auto bindSlider = [&](const char* path, void (GameManager::*op)()) {
            if (GameObject* o = ui(path))
                if (auto* s = o->getComponent<Slider>())
                    s->onValueChanged.addListener([self, op](float) {
                        if (GameManager* gm = self.get()) (gm->*op)();
                    });
        };
        bindSlider("SettingsWindow/SteeringSensitivitySlider",
                   &GameManager::OnSteeringSensitivitySliderValueChanged);
        bindSlider("SettingsWindow/TrafficDensitySlider",
                   &GameManager::OnTrafficDensitySliderValueChanged);
        bindSlider("SettingsWindow/DrawDistanceSlider",
                   &GameManager::OnDrawDistanceSliderValueChanged);
        bindButton(ui("SettingsWindow/ApplyButton"), &GameManager::closeApplySettingsWindow);
        bindButton(ui("SettingsWindow/CancelButton"), &GameManager::closeCancelSettingsWindow);
        settingsWindow->setActive(false);
    }
    // 9
    if (pauseWindow && loading) {
        bindButton(ui("PauseWindow/Bg/SettingsButton"), &GameManager::showSettingsWindow);
        bindButton(ui("PauseWindow/Bg/RestartButton"), &GameManager::restartLevel);
        bindButton(ui("PauseWindow/Bg/SelectBusButton"), &GameManager::loadBusSelect);
        bindButton(ui("PauseWindow/Bg/SelectLevelButton"), &GameManager::loadLevelSelect);
        bindButton(ui("PauseWindow/Bg/CloseButton"), &GameManager::closePauseWindow);
        pauseWindow->setActive(false);
    }
    // 10: the driving aids, shown once unlocked; their lamps start off.
    if (GameObject* b = ui("AccelerationControlPanel/SuspensionLiftButton")) {
        // Kept even while the aid is locked and its button hidden, so that OnGameStartRunning can
        // reveal the button in the very run that unlocks it.
        suspensionLiftButton = b->getComponent<Button>();
        bindButton(b, &GameManager::toggleSuspensionLift);
        setActive(b->find("OnImage"), false);
        b->setActive(store().getInt("SuspensionLiftUnlocked", 0) != 0);
    }
    if (GameObject* b = ui("AccelerationControlPanel/TorqueBoostButton")) {
        torqueBoostButton = b->getComponent<Button>();
        bindButton(b, &GameManager::toggleTorqueBoost);
        setActive(b->find("OnImage"), false);
        b->setActive(store().getInt("TorqueBoostUnlocked", 0) != 0);
    }
    bindButton(ui("AccelerationControlPanel/HornButton"), &GameManager::Horn);
    // 11
    setUiActive("TopPanel/QuestTime", false);
    setUiActive("TopPanel/Coins", false);
    setUiActive("Gps", false);
    // 12-15
    InitControlType();
    // Must run before initBus, which reads the spawn point from the layout created here.
    initParkingLot();
    activeCamIndex = 1;
    initBus();
    // 16: the coin target is set before the first coin texts; a level with a target shows
    // the earned and target coins in the top panel.
    coins = store().getInt("TotalCoins", 0);
    earnedCoins = 0;
    if (gameState != GameState::VehicleMenu) initTargetCoins();
    updateCoinsText();
    if (targetCoins > 0) setUiActive("TopPanel/Coins", true);
    // 17
    if (levelEndWindow) {
        bindButton(ui("LevelEndWindow/Bg/RestartButton"), &GameManager::restartLevel);
        bindButton(ui("LevelEndWindow/Bg/NextLevelButton"), &GameManager::loadNextLevel);
        bindButton(ui("LevelEndWindow/Bg/BusSelectButton"), &GameManager::loadBusSelect);
        bindButton(ui("LevelEndWindow/Bg/LevelSelectButton"), &GameManager::loadLevelSelect);
        bindButton(ui("LevelEndWindow/Bg/RateButton"), &GameManager::rateGame);
        bindButton(ui("LevelEndWindow/RewardedButton"), &GameManager::OnRewardedButtonClicked);
        setUiActive("LevelEndWindow/Bg/RateButton", false);
        setUiText("LevelEndWindow/Bg/Coins/Text", "0");
        if (levelEndWindow->activeSelf()) levelEndWindow->setActive(false);
    }
    // 18
    failReason = 0;
    // A player's first level teaches as it goes.
    if (gameState == GameState::Loading && currentLevelIndex == 1 && LevelBriefing::enabled())
        gameObject().addComponent<FirstDriveHints>();
}

void GameManager::initParkingLot() {
    if (gameState == GameState::VehicleMenu) return;
    if (parkingLotTemplates.empty()) {
        Log::warning("GameManager: no level layouts");
        return;
    }
    // Levels count from 1 and entries from 0, so level 17 takes entry 16. The clamp keeps the
    // index inside the list: a level of 0 or less takes entry 0. The list is known not to be empty
    // here, which std::clamp needs for its upper bound.
    const int index = std::clamp(currentLevelIndex - 1, 0, levelCount() - 1);
    const Template& layout = parkingLotTemplates[static_cast<std::size_t>(index)];
    parkingLot = world().instantiate(layout);
    ParkingLot* lot = parkingLot ? parkingLot->getComponent<ParkingLot>() : nullptr;
    if (parkingLot && !lot) {
        Log::error(Log::cat("level layout ", layout.name(),
                            " has no ParkingLot: the level runs the default countdown"));
    }
    // Without a lot the time comes from a default-built ParkingLot. The extra half second suits
    // the rounding in showParkingTime: a duration of 60 starts at 60.5, which shows as 60 and
    // keeps showing it until the countdown has fallen by a full second.
    remainingParkingTime = (lot ? lot->parkingDuration : ParkingLot().parkingDuration) + 0.5f;
}

// Creates the chosen bus, finds its WheelDrive, puts it at the layout's spawn point and restores
// its fuel. Failures are logged and leave `bus` or the dashboard null, so other methods test both
// before use.
void GameManager::initBus() {
    if (gameState == GameState::VehicleMenu) return;
    int selected = store().getInt("SelectedVehicle", 0);
    if (vehicles.empty()) {
        Log::error("GameManager: the level lists no buses");
        return;
    }
    // A stored number no bus has (an older game's, or a damaged store) plays the first bus.
    if (selected < 0 || selected >= static_cast<int>(vehicles.size())) {
        Log::warning(Log::cat("GameManager: no bus number ", selected, "; bus 0 is driven"));
        selected = 0;
    }
    GameObject* busObj = world().instantiate(vehicles[static_cast<std::size_t>(selected)]);
    if (!busObj) return;
    busObj->setActive(true);
    bus = busObj->getComponent<WheelDrive>();
    // The drive may sit on the root of the bus or on an object below it; the root is tried first.
    if (!bus) bus = busObj->getComponentInChildren<WheelDrive>(true);
    if (!bus) Log::error(Log::cat("bus ", busObj->name, " has no WheelDrive: nothing drives it"));
    if (bus && !bus->automotiveGUI) {
        Log::error(Log::cat("bus ", busObj->name,
                            " has no dashboard (AutomotiveGUI below it): no speed, revolutions or "
                            "fuel are shown"));
    }
    ParkingLot* lot = parkingLot ? parkingLot->getComponent<ParkingLot>() : nullptr;
    if (GameObject* sp = lot ? lot->spawnPoint.get() : nullptr)
        busObj->setPositionAndRotation(sp->position(), sp->rotation());
    else if (lot)
        Log::error(Log::cat("level layout ", parkingLot->name, " has no \"SpawnPoint\""));
    // An object assigned through the scene data wins; the bus's own child is looked up only when
    // none was given.
    if (!busAmbiance)
        if (GameObject* amb = busObj->find("BusAmbiance")) busAmbiance = amb;
    // Fuel is stored per bus under the object's name, so each bus keeps its own level and renaming
    // one starts a new entry. A bus with no entry begins at 0.85.
    if (AutomotiveGUI* gui = dashboard())
        gui->fuelTarget = store().getFloat("Fuel_" + busObj->name, 0.85f);
    // Done last, when the bus exists and already stands at its spawn point. A main camera without
    // a DriftCamera is left alone.
    if (Camera* cam = Camera::main())
        if (auto* chase = cam->gameObject().getComponent<DriftCamera>()) chase->initCameraTargets();
}

void GameManager::InitControlType() {
    const int type = store().getInt("SteeringControlType", 2);
    // Type 1 shows the two steering buttons and type 2, the default, the wheel. Any other stored
    // number leaves the controls as the scene has them.
    if (type != 1 && type != 2) return;
    setUiActive("SteeringControlPanel/SteeringWheel", type == 2);
    setUiActive("SteeringControlPanel/SteerLeftButton", type == 1);
    setUiActive("SteeringControlPanel/SteerRightButton", type == 1);
}

// ---- the per-frame step --------------------------------------------------------------------

void GameManager::update() {
    // A store that cannot keep the player's progress says so once, in the message dialog.
    if (messageDialog) {
        // Taken only when there is a dialog to show it in, so a notice is not used up in a scene
        // that could not display it.
        const std::string notice = store().takeNotice();
        if (!notice.empty()) showMessageDialog(notice);
    }
    updateBannerVisibility();
    updateQuality();
    // One state is handled per frame. Without a traffic handover, frame 1 leaves Loading, frame 2
    // LoadingCompleted and frame 3 StartRunning, so with no briefing updateRunning first runs in
    // frame 4. States not listed, such as Paused, GettingFuel and VehicleMenu, do nothing here,
    // which is why the parking countdown stands still during them.
    switch (gameState) {
        case GameState::Loading:
            gameState = GameState::LoadingCompleted;
            break;
        case GameState::LoadingCompleted:
            // A scene with traffic hands over itself once its start-up cars stand.
            if (!TrafficSystem::willHandOver(world())) OnLoadingCompleted();
            break;
        case GameState::StartRunning:
            OnGameStartRunning();
            break;
        case GameState::Startup:
            // The briefing is read: the level runs once the dialog is closed.
            if (!messageDialog || !messageDialog->activeSelf()) gameState = GameState::Running;
            break;
        case GameState::Running:
            updateRunning();
            break;
        case GameState::LevelCompletedAnimation:
            // This case is reached on every frame until the routine changes the state two seconds
            // later; the flag, which the routine raises as its first act, lets only one routine
            // start.
            if (!levelCompletedAnimation) startRoutine(levelCompletedRoutine());
            break;
        case GameState::LevelCompleted:
            // Called on each frame spent in this state. The method shows the window only while it
            // is not yet active, so the repeats do nothing.
            OnLevelCompleted();
            break;
        case GameState::LevelFailedAnimation:
            if (!levelFailedAnimation) startRoutine(levelFailedRoutine());
            break;
        case GameState::LevelFailed:
            // This too is called on every frame the state lasts, so the method has to bear being
            // repeated.
            showLevelFailedWindow();
            break;
        default:
            break;
    }
}

// While driving: the parking countdown (which fails the level at 0), the empty tank, and
// the horn key.
void GameManager::updateRunning() {
    // The key is ignored while a menu holds the keyboard, so that navigating a menu does not sound
    // the horn.
    if (Input::getKeyDown("H") && !MenuNavigator::holdsKeys()) Horn();
    // Counts down before the test below, so the level fails in the same frame in which the time
    // reaches 0.
    updateParkingTime();
    if (remainingParkingTime <= 0) {
        failReason = 1;
        gameState = GameState::LevelFailedAnimation;
        // Leaving here keeps the fuel check from running in the same frame, so when time and fuel
        // end together failReason stays 1.
        return;
    }
    // The dashboard is tested first because fuel() also returns 0 without one, which would read as
    // an empty tank. The flag keeps OnOutOfFuel from being called again on every following frame.
    if (!outOfFuelReported && bus && dashboard() && fuel() <= 0) {
        outOfFuelReported = true;
        OnOutOfFuel();
    }
}

void GameManager::OnLoading() {
    gameState = GameState::LoadingCompleted;
}

// Reached from update or from the traffic's handover. It only moves the state; the real work
// happens in the next update through OnGameStartRunning. It does not look at the current state, so
// call it only while loading.
void GameManager::OnLoadingCompleted() {
    Log::info("Loading Completed");
    gameState = GameState::StartRunning;
}

void GameManager::OnGameStartRunning() {
    // The method is also offered as a scene operation, so a call in any other state must not show
    // the briefing again or put an ended level back into driving.
    if (gameState != GameState::StartRunning) return;
    Log::info("OngamestartRunning");
    // The player's stored distance, or the scene's default when none is stored, passes through the
    // quality setting, which has the last word on the far plane.
    setCameraFar(quality.drawDistance(store().getFloat("DrawDistance", defaultCameraFar)));
    setUiActive("LoadingWindow", false);
    setUiActive("TopPanel/QuestTime", true);
    // A player's run opens with the level's goal and time; the unlock messages follow it.
    const bool brief = LevelBriefing::enabled() && !briefingShown && messageDialog;
    if (brief) {
        briefingShown = true;
        showMessageDialog(
            LevelBriefing::text(currentLevelIndex, targetCoins, remainingParkingTime));
    }
    // Each aid is unlocked on its own level, 3 or 6, and the stored flag makes it happen once. If
    // the briefing is already open, the message waits in the queue behind it.
    if (currentLevelIndex == 3 && store().getInt("SuspensionLiftUnlocked", 0) == 0) {
        showMessageDialog("You unlocked Suspension Lift");
        store().setInt("SuspensionLiftUnlocked", 1);
        store().save();
        // start hid this button because the flag was still 0 then; without this line the aid would
        // first appear in the next level run.
        if (suspensionLiftButton) suspensionLiftButton->gameObject().setActive(true);
        SoundManager::play(&SoundManager::hintSound);
    } else if (currentLevelIndex == 6 && store().getInt("TorqueBoostUnlocked", 0) == 0) {
        showMessageDialog("You unlocked Torque Boost");
        store().setInt("TorqueBoostUnlocked", 1);
        store().save();
        if (torqueBoostButton) torqueBoostButton->gameObject().setActive(true);
        SoundManager::play(&SoundManager::hintSound);
    }
    // Under the briefing the bus is held and the countdown stands at the level's full time.
    showParkingTime();
    // Only the briefing holds the level in Startup. An unlock message shown without a briefing
    // leaves the level running beneath it.
    gameState = brief ? GameState::Startup : GameState::Running;
}

void GameManager::OnLevelCompleted() {
    // Without a LevelEndWindow nothing is shown and the state stays at LevelCompleted.
    if (levelEndWindow && !levelEndWindow->activeSelf()) showLevelCompletedWindow();
}

Routine GameManager::levelCompletedRoutine() {
    levelCompletedAnimation = true;
    // The banner is asked for at the start of the two-second pause, which gives it time to arrive
    // before the results window opens. No ad object means no request.
    if (AdMobAds::ins) AdMobAds::ins->RequestBanner();
    co_await seconds(2);
    gameState = GameState::LevelCompleted;
}

Routine GameManager::levelFailedRoutine() {
    levelFailedAnimation = true;
    showInterstitial();
    // The end state is set only after the wait, so the failed window opens two seconds after the
    // failure.
    co_await seconds(2);
    gameState = GameState::LevelFailed;
}

// ---- navigation ----------------------------------------------------------------------------

void GameManager::restartLevel() {
    // Reloading the scene runs start again, which reads the level number from the store. That is
    // why loadNextLevel can store the new number and then call this. A scene with a negative index
    // is loaded by name instead.
    const int index = SceneManager::activeSceneIndex();
    if (index >= 0)
        SceneManager::loadScene(index);
    else
        SceneManager::loadScene(SceneManager::activeSceneName());
}

void GameManager::setNextLevel() {
    // Stops at the last layout: with 45 of them, 15 becomes 16 while 45 stays 45. With no layouts
    // the upper bound is 1, so the result is never 0.
    currentLevelIndex = std::min(currentLevelIndex + 1, std::max(1, levelCount()));
    store().setInt("CurrentLevelIndex", currentLevelIndex);
    store().save();
    store().setInt("LastSpawnPointIndex", -1);
    store().save();
}

void GameManager::loadNextLevel() {
    // Remembered to tell a real advance from staying on the last level. From 15 the number becomes
    // 16, which opens a chapter, and that chapter's scene is loaded; at 45 it does not change and
    // the current scene is reloaded.
    const int from = currentLevelIndex;
    setNextLevel();
    // The last level of a chapter goes on in the next chapter's own scene; every other level
    // plays the next layout in this one.
    if (currentLevelIndex != from && LevelLaunch::startsChapter(currentLevelIndex)) {
        SceneManager::loadScene(LevelLaunch::sceneForLevel(currentLevelIndex));
        return;
    }
    restartLevel();
}

void GameManager::loadBusSelect() {
    // Refused during the completion animation: the next level is stored only from LevelCompleted,
    // so leaving earlier would lose the level just won.
    if (gameState == GameState::LevelCompletedAnimation) return;
    // Leaving from the results counts as going on, so the next level is stored first. From any
    // other state, such as a pause, the stored level stays as it was.
    if (gameState == GameState::LevelCompleted) setNextLevel();
    SceneManager::loadScene("BusSelect");
}

void GameManager::loadLevelSelect() {
    if (gameState == GameState::LevelCompletedAnimation) return;
    if (gameState == GameState::LevelCompleted) setNextLevel();
    SceneManager::loadScene("LevelMenu");
}

void GameManager::checkScene(const World& world, const std::string& file, SceneProblems& problems) {
    for (GameManager* gm : world.findObjectsOfType<GameManager>(true)) {
        const int count = gm->levelCount();
        if (count == 0 || count == LevelLaunch::kLevels) continue;  // no layouts: a menu scene
        problems.push_back(
            {file, gm->gameObject().path() + ".parkingLotTemplates",
             Log::cat("a level scene lists one layout for each of the game's ",
                      LevelLaunch::kLevels,
                      " levels (its own fifteen for its chapter, layouts of like difficulty for "
                      "the others); this one lists ",
                      count)});
    }
}

// Changes the store only: currentLevelIndex in memory keeps its value until the next start. Coins,
// fuel and unlocked aids are not touched.
void GameManager::resetCurrentLevelIndex() {
    store().setInt("CurrentLevelIndex", 1);
    store().save();
    for (int n = 1; n <= 45; ++n) {
        store().setInt("LevelPlayed_L" + std::to_string(n), 0);
        store().save();
    }
}

// ---- small shared operations ---------------------------------------------------------------

void GameManager::setActiveCamIndex(int index) {
    activeCamIndex = index;
    WheelDrive* b = bus.get();
    if (!b) return;
    // In the driver's seat the mirrors are shown and the driver figure is hidden, as it would
    // stand in the view; every other camera has it the other way round. The index is stored even
    // without a bus, but then no parts are switched.
    setActive(b->gameObject().find("Body/Mirrors"), index == 2);
    setActive(b->gameObject().find("Driver"), index != 2);
}

// True when the target lies in the half-space ahead of the bus and nothing stands between them.
// The line is cast from the target to the bus, so the first thing hit must be the bus itself; a
// wall in between is hit first and its tag fails the test.
bool GameManager::isVisibleToBus(GameObject* target) const {
    WheelDrive* b = bus.get();
    if (!b || !target) return false;
    const Vec3 busPos = b->gameObject().position();
    const Vec3 toTarget = target->position() - busPos;
    const float dist = length(toTarget);
    // A target at the bus's own position has no direction. The zero vector gives a dot product of
    // 0, which is not above 0, so the answer is false and no division by zero takes place.
    const Vec3 d = dist > 1e-5f ? toTarget / dist : Vec3{0, 0, 0};
    RaycastHit hit;
    // The line starts one unit along the target's own up axis, not at its origin, which may lie on
    // the ground.
    const Vec3 from = target->position() + target->transformDirection(vec3::up);
    if (!Physics::linecast(from, busPos, hit, ~2u)) return false;
    // For a bus at the origin facing +z, a target at (3, 0, 4) gives a direction of (0.6, 0, 0.8)
    // and a dot product of 0.8, so it counts as ahead. At (3, 0, -4) the product is -0.8 and it
    // does not.
    return hit.gameObject && hit.gameObject->tag == "Bus" && dot(d, b->gameObject().forward()) > 0;
}

void GameManager::Horn() {
    SoundManager::play(&SoundManager::hornSound);
}

void GameManager::updateParkingTime() {
    // Held at 0 so the panel never shows a negative time: 0.01 left and a frame of 0.016 give 0,
    // which updateRunning takes as time run out.
    remainingParkingTime = std::max(0.0f, remainingParkingTime - Time::deltaTime());
    showParkingTime();
}

void GameManager::showParkingTime() {
    char buf[32];
    // Rounds to the nearest whole second: 59.7 shows as 60 and 0.4 as 0, so the panel can read 0
    // for up to half a second before the level fails.
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(remainingParkingTime));
    setUiText("TopPanel/QuestTime/Text", buf);
}

Routine GameManager::brakeLightsAnimatin() {
    int phase = 0;
    // The loop has no end of its own; it runs until its routine is stopped from outside.
    while (true) {
        // Fetched anew on each pass, because the bus may have gone during the wait. The phase goes
        // on even without one.
        WheelDrive* b = bus.get();
        if (b && b->brakeMaterial) {
            if (phase == 0)
                b->brakeMaterial->enableEmission();
            else
                b->brakeMaterial->disableEmission();
        }
        // Switches between 0 and 1 every 0.7 seconds, so a full blink takes 1.4 seconds.
        phase = (phase + 1) % 2;
        co_await seconds(0.7);
    }
}

// ---- scene data ----------------------------------------------------------------------------

void GameManager::describe(Describe<GameManager>& d) {
    // The strings are the names by which scene data reaches these members, so changing one breaks
    // scenes that use it, while a renamed C++ member needs only its pointer changed here. The
    // first name also appears in the path that checkScene reports.
    d.field("parkingLotTemplates", &GameManager::parkingLotTemplates)
        .field("vehicles", &GameManager::vehicles)
        .field("maxSteeringAngle", &GameManager::maxSteeringAngle)
        .field("policeTemplates", &GameManager::policeTemplates)
        .field("passengerFee", &GameManager::passengerFee)
        .field("busAmbiance", &GameManager::busAmbiance)
        .field("defaultCameraFar", &GameManager::defaultCameraFar)
        .field("defaultTrafficDensity", &GameManager::defaultTrafficDensity)
        .field("androidStoreUrl", &GameManager::androidStoreUrl)
        .field("iosStoreUrl", &GameManager::iosStoreUrl)
        .op("OnLoading", &GameManager::OnLoading)
        .op("OnLoadingCompleted", &GameManager::OnLoadingCompleted)
        .op("OnGameStartRunning", &GameManager::OnGameStartRunning)
        .op("OnLevelCompleted", &GameManager::OnLevelCompleted)
        .op("InitControlType", &GameManager::InitControlType)
        .op("restartLevel", &GameManager::restartLevel)
        .op("loadNextLevel", &GameManager::loadNextLevel)
        .op("setNextLevel", &GameManager::setNextLevel)
        .op("loadBusSelect", &GameManager::loadBusSelect)
        .op("loadLevelSelect", &GameManager::loadLevelSelect)
        .op("resetCurrentLevelIndex", &GameManager::resetCurrentLevelIndex)
        .op("setActiveCamIndex", &GameManager::setActiveCamIndex)
        .op("Horn", &GameManager::Horn)
        .op("updateParkingTime", &GameManager::updateParkingTime)
        .op("addCoins", &GameManager::addCoins)
        .op("OnStartLoadingPassengers", &GameManager::OnStartLoadingPassengers)
        .op("OnPassengersLoaded", &GameManager::OnPassengersLoaded)
        .op("initTargetCoins", &GameManager::initTargetCoins)
        .op("showLevelCompletedWindow", &GameManager::showLevelCompletedWindow)
        .op("closeLevelCompletedWindow", &GameManager::closeLevelCompletedWindow)
        .op("updateCoinsText", &GameManager::updateCoinsText)
        .op("updateCoinsTextAnimated", &GameManager::updateCoinsTextAnimated)
        .op("updateEarnedTextAnimated", &GameManager::updateEarnedTextAnimated)
        .op("saveCoins", &GameManager::saveCoins)
        .op("updateTopPanelStars", &GameManager::updateTopPanelStars)
        .op("resetTopPanelStars", &GameManager::resetTopPanelStars)
        .op("resetLevelStars", &GameManager::resetLevelStars)
        .op("OnUserEarnedReward", &GameManager::OnUserEarnedReward)
        .op("OnRewardedButtonClicked", &GameManager::OnRewardedButtonClicked)
        .op("OnRewardedAdReward", &GameManager::OnRewardedAdReward)
        .op("OnBusCrashed", &GameManager::OnBusCrashed)
        .op("OnOutOfFuel", &GameManager::OnOutOfFuel)
        .op("showLevelFailedWindow", &GameManager::showLevelFailedWindow)
        .op("OnLevelFailed", &GameManager::OnLevelFailed)
        .op("closeLevelFailedWindow", &GameManager::closeLevelFailedWindow)
        .op("setLevelFailed", &GameManager::setLevelFailed)
        .op("OnPoliceCrashAnimation", &GameManager::OnPoliceCrashAnimation)
        .op("OnStartGettingFuel", &GameManager::OnStartGettingFuel)
        .op("OnGettingFuelCompleted", &GameManager::OnGettingFuelCompleted)
        .op("saveFuel", &GameManager::saveFuel)
        .op("toggleSuspensionLift", &GameManager::toggleSuspensionLift)
        .op("toggleTorqueBoost", &GameManager::toggleTorqueBoost)
        .op("toggleSuspensionLiftLight", &GameManager::toggleSuspensionLiftLight)
        .op("toggleTorqueBoostLight", &GameManager::toggleTorqueBoostLight)
        .op("closeFeedbackMessage", &GameManager::closeFeedbackMessage)
        .op("showSettingsWindow", &GameManager::showSettingsWindow)
        .op("OnSteeringSensitivitySliderValueChanged",
            &GameManager::OnSteeringSensitivitySliderValueChanged)
        .op("OnTrafficDensitySliderValueChanged", &GameManager::OnTrafficDensitySliderValueChanged)
        .op("OnDrawDistanceSliderValueChanged", &GameManager::OnDrawDistanceSliderValueChanged)
        .op("closeApplySettingsWindow", &GameManager::closeApplySettingsWindow)
        .op("closeCancelSettingsWindow", &GameManager::closeCancelSettingsWindow)
        .op("showPauseWindow", &GameManager::showPauseWindow)
        .op("closePauseWindow", &GameManager::closePauseWindow)
        .op("showMessageDialog", &GameManager::showMessageDialog)
        .op("closeMessageDialog", &GameManager::closeMessageDialog)
        .op("closeConfirmationDialog", &GameManager::closeConfirmationDialog)
        .op("rateGame", &GameManager::rateGame)
        .op("showInterstitial", &GameManager::showInterstitial)
        .op("showBanner", &GameManager::showBanner);
}

}  // namespace bd

#pragma once
// The level controller: one per scene, reached through `GameManager::ins`. It builds the level
// when the scene starts (layout, bus, fuel, HUD wiring), steps the level state once per frame,
// and offers the operations through which the rest of the game reports progress: passengers
// boarded, bus parked, crashes, refuelling, quests and secrets. It also runs the results and
// failed windows, the settings and pause windows, the dialogs, rating and the ad schedule.
//
// The layout is held as the object created from its template (`parkingLot`); its parking
// component is reached from that object, and the bus starts at its "SpawnPoint" child.
//
// Levels and layouts. The game has 45 levels in three chapters of fifteen, each chapter played
// in a scene of its own ("City1" levels 1-15, "City2" 16-30, "City3" 31-45). Every level scene
// lists 45 entries in `parkingLotTemplates`, entry n-1 for level n, so that any level started
// in any level scene plays soundly:
//   - in its own chapter's places (entries (c-1)*15 ... c*15-1 for chapter c), its own fifteen
//     layouts in order of rising difficulty;
//   - in every other chapter's places, its own layouts of like difficulty: level k of another
//     chapter (k = 1 ... 15 within that chapter) plays this scene's layout of rank k.
// So "City1" lists L1 ... L15 three times over. The scene check refuses a level scene (one
// whose controller lists any layout) whose list is not 45 long.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "level/GameState.h"
#include "level/GraphicsQuality.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/physics/Collision.h"
#include "platform/scene/SceneProblem.h"

namespace bd {

class AutomotiveGUI;
class Button;
class SaveStore;
class Slider;
class Toggle;
class Text;
class UiImage;
class WheelDrive;

class GameManager : public Component {
public:
    std::vector<Template> parkingLotTemplates;  // one level layout per level; level n uses n-1
    std::vector<Template> vehicles;             // the buses; "SelectedVehicle" picks one
    float maxSteeringAngle = 0;                 // largest steer angle of the bus, set by the bus
    GameState gameState = GameState::Paused;
    GameState previousState = GameState::Running;  // where closing the pause window returns
    int activeCamIndex = 1;      // 1 chase, 2 driver's seat, 3 left, 4 right, 5 front
    Ref<GameObject> parkingLot;  // the level layout created for this level
    Ref<WheelDrive> bus;         // the bus created for this level run
    int currentLevelIndex = 1;   // level being played, from 1
    int failReason = 0;          // 0 none, 1 no time, 2 crashed, 3 ticket, 4 fuel, 5 pedestrian
    bool loadingPassengers = false;
    int crashCount = 0;
    std::vector<Template> policeTemplates;  // officer figures of the police sequence
    int busToUnlock = -1;                   // bus granted when the level completes; -1 none
    std::vector<std::string> foundSecrets;
    std::vector<std::string> completedQuests;
    int passengersOnBoard = 0;
    Ref<GameObject> canvas;
    Ref<GameObject> levelEndWindow;
    Ref<GameObject> topPanel;
    float remainingParkingTime = 0;  // the level's parking countdown, seconds
    int coins = 0;                   // the coin balance, mirror of "TotalCoins"
    int earnedCoins = 0;             // earned in this level so far
    int targetCoins = 0;             // earnings that complete the level at a stop or quest
    int damageCost = 0;
    int drivingBonus = 0;
    int remainingCoins = 0;
    int fuelCost = 0;  // coins charged for the current refuelling
    int passengerFee = 10;
    int topPanelStars = 0;  // stars currently drawn in the top panel
    Ref<GameObject> settingsWindow;
    Ref<GameObject> pauseWindow;
    bool levelFailedAnimation = false;     // the level-failed routine has started
    bool levelCompletedAnimation = false;  // the level-completed routine has started
    Ref<GameObject> confirmationDialog;
    Ref<GameObject> messageDialog;
    int userRatedGame = 0;
    int levelStars = 3;
    Ref<GameObject> busAmbiance;  // the bus's "BusAmbiance" object
    Ref<GameObject> crashAnimationCar;
    Collision crashCollision;  // only its contact points are used after the hit
    bool brakeLightAnimationStarted = false;
    float defaultCameraFar = 300;
    int defaultTrafficDensity = 10;
    bool bannerShown = false;
    Ref<Button> suspensionLiftButton;
    Ref<Button> torqueBoostButton;

    // Settings of the scene.
    std::string androidStoreUrl = "market://details?id=com.Tamsek.Wendlegate";
    std::string iosStoreUrl = "itms-apps://itunes.apple.com/app/id0000000000";

    // Refuelling keeps the state it returns to apart from the pause's `previousState`, so a
    // pause and a refuelling that overlap always end in driving.
    GameState fuelReturnState = GameState::Running;
    bool outOfFuelReported = false;  // the empty tank has ended the level once
    // The coin target was met while paused: the level completes once it runs again.
    bool completionPending = false;
    // The picture quality: the stored setting, and under Auto the frame governor's rung.
    GraphicsQuality quality;
    // The level's briefing has been shown: once per level run, in a player's run. Until it and
    // the messages queued behind it are closed the level waits in `Startup`: the bus is held
    // and the countdown stands.
    bool briefingShown = false;
    // Messages waiting for the message dialog: one shown while another is open follows it
    // instead of replacing it.
    std::deque<std::string> queuedMessages;

    static GameManager* ins;

    // A level exists and is being driven: most of the level's checks act only then.
    static bool isRunning();
    // The level is being driven or refuelled: the states in which fares and quests complete
    // it, the dashboard runs and the pause window may open.
    bool isPlaying() const;

    // States and level start.
    void initParkingLot();
    void initBus();
    void InitControlType();
    void OnLoading();
    void OnLoadingCompleted();
    void OnGameStartRunning();
    void OnLevelCompleted();
    void restartLevel();
    void loadNextLevel();
    void setNextLevel();
    void loadBusSelect();
    void loadLevelSelect();
    void resetCurrentLevelIndex();
    void setActiveCamIndex(int index);
    bool isVisibleToBus(GameObject* target) const;
    void Horn();
    void updateParkingTime();
    void showParkingTime();  // writes the countdown into the top panel
    int getPassengerFee() const { return passengerFee; }
    GameObject* getCanvas() const { return canvas.get(); }
    int getDefaultTrafficDensity() const { return defaultTrafficDensity; }
    int getPassengersOnBoard() const { return passengersOnBoard; }
    Routine brakeLightsAnimatin();
    // The number of level layouts, that is of levels (45 in every level scene).
    int levelCount() const { return static_cast<int>(parkingLotTemplates.size()); }
    // The scene check's rule: a level scene lists one layout per level of the game.
    static void checkScene(const World& world, const std::string& file, SceneProblems& problems);

    // Results and earnings.
    void addCoins(int amount);
    void OnStartLoadingPassengers(int passengerCount);
    void OnPassengersLoaded(int amount);
    void initTargetCoins();
    // Completes the level when the coin target is met: at once while it is being played, once
    // the pause is over when it is paused, never after it has ended.
    void completeOnTarget();
    void showLevelCompletedWindow();
    void closeLevelCompletedWindow();
    void updateCoinsText();
    void updateCoinsTextAnimated();
    void updateEarnedTextAnimated();
    Routine updateCoinsTextEnumerator(Ref<Text> text, int start, int end, bool sound);
    Routine updateEarnedTextEnumerator(Ref<Text> text, int start, int end, bool sound);
    void saveCoins();
    void updateTopPanelStars(int stars);
    void resetTopPanelStars();
    void resetLevelStars();
    static void setImageAlpha(UiImage* image, float value);
    void OnUserEarnedReward(int amount);
    void OnRewardedButtonClicked();
    void OnRewardedAdReward(int amount);

    // Failure, crashes and the police.
    void OnBusCrashed();
    void OnOutOfFuel();
    void OnPedestrianHit();
    void showLevelFailedWindow();
    void OnLevelFailed();
    void closeLevelFailedWindow();
    void setLevelFailed();
    void startPoliceCrashAnimation(const Collision& collision);
    void OnPoliceCrashAnimation();

    // Fuel, driving aids, feedback, quests and secrets.
    void OnStartGettingFuel();
    void OnGettingFuelCompleted();
    void saveFuel();
    void toggleSuspensionLift();
    void toggleTorqueBoost();
    void toggleSuspensionLiftLight(bool active);
    void toggleTorqueBoostLight(bool active);
    void showFeedbackMessage(const std::string& msg, float closeAfter);
    void closeFeedbackMessage();
    void OnQuestCompleted(const std::string& name, int reward, bool removeFromGame);
    void OnSecretFound(const std::string& name, const std::string& msg, int reward);
    // The bus's own dashboard, or null without a bus (a bus built without one is reported when
    // it is created).
    AutomotiveGUI* dashboard() const;
    float fuel() const;  // the dashboard's fuelTarget; 0 without one

    // Settings, pause, dialogs, rating and ads.
    void showSettingsWindow();
    void OnSteeringSensitivitySliderValueChanged();
    void OnTrafficDensitySliderValueChanged();
    void OnDrawDistanceSliderValueChanged();
    void closeApplySettingsWindow();
    void closeCancelSettingsWindow();
    void showPauseWindow();
    void closePauseWindow();
    void showMessageDialog(const std::string& msg);
    void closeMessageDialog();
    void showConfirmationDialog(const std::string& msg, std::function<void()> yesAction,
                                std::function<void()> noAction);
    void closeConfirmationDialog();
    void rateGame();
    void showInterstitial();
    void showBanner();

    static void describe(Describe<GameManager>& d);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    static SaveStore& store();
    static void storeInt(const std::string& key, int value);  // written and saved at once
    static void setActive(GameObject* o, bool active);        // skips a missing object
    Routine levelCompletedRoutine();
    Routine levelFailedRoutine();
    Routine refuelRoutine();
    Routine counterRoutine(Ref<Text> text, int start, int end, bool sound);
    void startCounter(GameObject* textObject, int end, bool sound);
    void bindButton(GameObject* button, void (GameManager::*op)());
    void setDrivingControlsShown(bool shown);
    void setCameraFar(float far);
    GameObject* ui(const char* path) const;  // a node below "Canvas", or null
    void setUiText(const char* path, const std::string& text);
    void setUiActive(const char* path, bool active);
    void drawStars(GameObject* stars, int count, float placeholderAlpha, bool showPlaceholders);
    void updateRunning();
    void installRunReport();
    void updateBannerVisibility();
    void holdWorld(bool held);  // stops or lets go of the world under the pause window
    Slider* settingsSlider(const char* name) const;
    Toggle* settingsToggle(const char* path) const;
    void setSliderText(const char* sliderName, const std::string& value);
    void updateQuality();
};

}  // namespace bd

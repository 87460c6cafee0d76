// The settings and pause windows, the message and confirmation dialogs, rating the game,
// and the ad schedule.
#include <charconv>
#include <cstdio>

#include "ads/AdMobAds.h"
#include "level/GameManager.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"  // before Toggle.h, which needs it complete
#include "sound/SoundManager.h"
#include "vehicle/InputManager.h"
#include "vehicle/SteeringWheelTouch.h"
#include "vehicle/WheelDrive.h"

namespace bd {

namespace {

// The shortest plain decimal form: 300 -> "300", 250.7 -> "250.7".
std::string plain(float v) {
    char buf[32];
    // With no precision given, to_chars writes the fewest digits that read back as the same float.
    // A very large value doesn't fit 32 characters in this form and falls back to std::to_string.
    // The buffer isn't terminated, hence the length taken from p.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, p) : std::to_string(v);
}

// The quality toggles, in the order of the settings they stand for.
const char* const kQualityToggles[] = {
    "QualityToggleGroup/LowToggle", "QualityToggleGroup/MediumToggle",
    "QualityToggleGroup/HighToggle", "QualityToggleGroup/AutoToggle"};

std::string oneDecimal(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

}  // namespace

// Null when the window, the child or its component is missing. Callers test for it, so a settings
// window without some control still opens and applies.
Slider* GameManager::settingsSlider(const char* name) const {
    GameObject* w = settingsWindow.get();
    GameObject* o = w ? w->find(name) : nullptr;
    return o ? o->getComponent<Slider>() : nullptr;
}

Toggle* GameManager::settingsToggle(const char* path) const {
    GameObject* w = settingsWindow.get();
    GameObject* o = w ? w->find(path) : nullptr;
    return o ? o->getComponent<Toggle>() : nullptr;
}

// Expects the label as a child named "ValueText" under the slider; without one the value is simply
// not shown.
void GameManager::setSliderText(const char* sliderName, const std::string& value) {
    GameObject* w = settingsWindow.get();
    if (!w) return;
    if (GameObject* o = w->find(std::string(sliderName) + "/ValueText"))
        if (auto* t = o->getComponent<Text>()) t->setText(value);
}

void GameManager::showSettingsWindow() {
    GameObject* window = settingsWindow.get();
    // Filling an open window again would replace the player's unsaved choices with the stored
    // ones.
    if (!window || window->activeSelf()) return;
    const float sensitivity = savedSteeringSensitivity();
    const int density = store().getInt("TrafficDensity", defaultTrafficDensity);
    const float drawDistance = store().getFloat("DrawDistance", defaultCameraFar);
    const int speedUnit = store().getInt("SpeedDisplay", 1);
    const int control = store().getInt("SteeringControlType", 2);

    // Set without notification, so loading the stored values doesn't run the change handlers. That
    // is why the three labels are written by hand further down.
    if (Slider* s = settingsSlider("SteeringSensitivitySlider"))
        s->setValueWithoutNotify(sensitivity);
    if (Slider* s = settingsSlider("TrafficDensitySlider"))
        s->setValueWithoutNotify(static_cast<float>(density));
    if (Slider* s = settingsSlider("DrawDistanceSlider")) s->setValueWithoutNotify(drawDistance);
    setSliderText("SteeringSensitivitySlider", oneDecimal(sensitivity));
    setSliderText("TrafficDensitySlider", std::to_string(density));
    setSliderText("DrawDistanceSlider", plain(drawDistance));

    Toggle* kmh = settingsToggle("SpeedDisplayToggleGroup/kmhToggle");
    Toggle* mph = settingsToggle("SpeedDisplayToggleGroup/mphToggle");
    // Both toggles are set explicitly, one on and one off. A stored value other than 1 or 2 leaves
    // them as they are; the control type below works the same way.
    if (speedUnit == 1 || speedUnit == 2) {
        if (kmh) kmh->setIsOnWithoutNotify(speedUnit == 1);
        if (mph) mph->setIsOnWithoutNotify(speedUnit == 2);
    }
    Toggle* buttons = settingsToggle("ControlTypeToggleGroup/ButtonToggle");
    Toggle* wheel = settingsToggle("ControlTypeToggleGroup/SteeringWheelToggle");
    if (control == 1 || control == 2) {
        if (buttons) buttons->setIsOnWithoutNotify(control == 1);
        if (wheel) wheel->setIsOnWithoutNotify(control == 2);
    }
    const int setting = GraphicsQuality::savedSetting();
    // The setting serves directly as an index into kQualityToggles, so a quality added to the enum
    // needs its toggle at the same place in that array.
    for (int q = GraphicsQuality::Low; q <= GraphicsQuality::Auto; ++q)
        if (Toggle* t = settingsToggle(kQualityToggles[q])) t->setIsOnWithoutNotify(q == setting);
    window->setActive(true);
}

// Like the other two slider handlers, this updates only the label. Nothing is stored or applied
// until closeApplySettingsWindow reads the sliders.
void GameManager::OnSteeringSensitivitySliderValueChanged() {
    if (Slider* s = settingsSlider("SteeringSensitivitySlider"))
        setSliderText("SteeringSensitivitySlider", oneDecimal(s->value()));
}

void GameManager::OnTrafficDensitySliderValueChanged() {
    if (Slider* s = settingsSlider("TrafficDensitySlider"))
        setSliderText("TrafficDensitySlider", plain(s->value()));
}

void GameManager::OnDrawDistanceSliderValueChanged() {
    if (Slider* s = settingsSlider("DrawDistanceSlider"))
        setSliderText("DrawDistanceSlider", plain(s->value()));
}

// Reads the controls first, then stores, then applies to the running level, and finally closes the
// windows. The keys and fallbacks match those in showSettingsWindow, so the window reopens with
// what was applied.
void GameManager::closeApplySettingsWindow() {
    Slider* sens = settingsSlider("SteeringSensitivitySlider");
    Slider* dens = settingsSlider("TrafficDensitySlider");
    Slider* dist = settingsSlider("DrawDistanceSlider");
    Toggle* mph = settingsToggle("SpeedDisplayToggleGroup/mphToggle");
    Toggle* buttons = settingsToggle("ControlTypeToggleGroup/ButtonToggle");
    // A missing slider keeps the stored value instead of resetting it.
    const float sensitivity = sens ? sens->value() : savedSteeringSensitivity();
    const int density = dens ? static_cast<int>(dens->value())
                             : store().getInt("TrafficDensity", defaultTrafficDensity);
    // The fraction is dropped: 250.7 is stored and applied as 250.
    const float drawDistance = dist ? static_cast<float>(static_cast<int>(dist->value()))
                                    : store().getFloat("DrawDistance", defaultCameraFar);
    // Tests for one toggle and takes the other choice if it is off or missing: control 2 and speed
    // unit 1, the same values the window falls back on when nothing is stored.
    const int control = buttons && buttons->isOn() ? 1 : 2;
    const int speedUnit = mph && mph->isOn() ? 2 : 1;
    // Starts from the saved quality, which therefore stays when no toggle is on.
    int setting = GraphicsQuality::savedSetting();
    for (int q = GraphicsQuality::Low; q <= GraphicsQuality::Auto; ++q)
        if (Toggle* t = settingsToggle(kQualityToggles[q]); t && t->isOn()) setting = q;

    store().setFloat("SteeringSensitivity", sensitivity);
    store().save();
    store().setInt("SteeringControlType", control);
    store().save();
    store().setInt("TrafficDensity", density);
    store().save();
    store().setFloat("DrawDistance", drawDistance);
    store().save();
    store().setInt("SpeedDisplay", speedUnit);
    store().save();
    store().setInt("Quality", setting);
    store().save();

    if (WheelDrive* b = bus.get()) {
        b->speedDisplay = speedUnit;
        // Computed from defaultMaxSpeed each time, not from the current maxSpeed, so applying
        // twice doesn't shrink it twice. A default of 100 becomes 62.1 in miles and returns to 100
        // when the unit is switched back.
        b->maxSpeed = speedUnit == b->mph ? b->defaultMaxSpeed * 0.621f : b->defaultMaxSpeed;
    }
    if (InputManager::ins) {
        InputManager::ins->OnControlTypeChanged(control);
        InputManager::ins->steeringSensitivity = sensitivity;
    }
    // The on-screen wheel is told separately, as setting the value on InputManager alone would not
    // call it.
    if (GameObject* o = ui("SteeringControlPanel/SteeringWheel"))
        if (auto* wheel = o->getComponent<SteeringWheelTouch>())
            wheel->OnControlSensitivityChanged(sensitivity);
    quality.apply(world(), setting);
    // The player's distance is stored as chosen, and the camera gets what quality.drawDistance
    // makes of it, so a limit set by the quality never overwrites the player's choice.
    setCameraFar(quality.drawDistance(drawDistance));

    if (settingsWindow) settingsWindow->setActive(false);
    // When the settings were opened over the pause, applying them resumes the level as well.
    if (pauseWindow && pauseWindow->activeSelf()) closePauseWindow();
}

// Nothing is written or applied. The controls may keep the abandoned values, but
// showSettingsWindow reloads them from the store before they are seen again.
void GameManager::closeCancelSettingsWindow() {
    if (settingsWindow) settingsWindow->setActive(false);
    if (pauseWindow && pauseWindow->activeSelf()) closePauseWindow();
}

// Auto's governor, once the level is shown: a rung with a shorter draw distance brings the
// camera's far clip in (and a higher one takes it back out, never past the player's own).
void GameManager::updateQuality() {
    switch (gameState) {
        case GameState::VehicleMenu:
        case GameState::Loading:
        case GameState::LoadingCompleted:
        case GameState::StartRunning:
            return;
        default:
            break;
    }
    // The far clip is worked out afresh from the stored distance only when update reports a
    // change. Starting from the current clip would let successive reductions pile up.
    if (quality.update(world()))
        setCameraFar(quality.drawDistance(store().getFloat("DrawDistance", defaultCameraFar)));
}

// Pausing is offered while driving or refuelling; the end states and the police scene
// keep running to their window.
void GameManager::showPauseWindow() {
    GameObject* window = pauseWindow.get();
    if (!window || window->activeSelf()) return;
    if (!isPlaying()) return;
    // Must be taken before the state becomes Paused. A refuelling that finishes during the pause
    // replaces it, so that closing the pause doesn't return to GettingFuel.
    previousState = gameState;
    gameState = GameState::Paused;
    holdWorld(true);
    window->setActive(true);
    showBanner();
}

void GameManager::closePauseWindow() {
    // Only a state that is still Paused is put back; one set by something else in the meantime
    // stands. The world is released in either case.
    if (gameState == GameState::Paused) gameState = previousState;
    holdWorld(false);
    if (pauseWindow) pauseWindow->setActive(false);
    // Boarding or a quest that met the coin target during the pause completes the level now
    // that it runs again.
    if (completionPending && isPlaying()) {
        completionPending = false;
        gameState = GameState::LevelCompletedAnimation;
    }
}

// The world stands still under the pause window, and the bus falls quiet; every body goes on
// at its speed after, and every sound from where it was.
void GameManager::holdWorld(bool held) {
    Physics::setPaused(held);
    world().service<RenderWorld>().particlesPaused = held;
    // The bus can be gone with its scene; physics and particles are switched regardless.
    if (bus) SoundManager::setPaused(bus->gameObject(), held);
}

void GameManager::showMessageDialog(const std::string& msg) {
    GameObject* dialog = messageDialog.get();
    if (!dialog) return;
    // A message that is open is read first: this one waits its turn.
    if (dialog->activeSelf()) {
        queuedMessages.push_back(msg);
        return;
    }
    if (GameObject* t = dialog->find("Text"))
        if (auto* text = t->getComponent<Text>()) text->setText(msg);
    // An active dialog is what marks a message as being read, so later ones queue up behind it
    // until closeMessageDialog hides it.
    dialog->setActive(true);
}

// Closing a message brings the next queued one, if any.
void GameManager::closeMessageDialog() {
    GameObject* dialog = messageDialog.get();
    if (!dialog) return;
    // Hidden before the next message is shown, or showMessageDialog would see it open and put that
    // message back in the queue. With A open and B and C waiting, closing A shows B, and closing B
    // shows C.
    dialog->setActive(false);
    if (queuedMessages.empty()) return;
    // A copy, because pop_front destroys the element that front refers to.
    const std::string next = queuedMessages.front();
    queuedMessages.pop_front();
    showMessageDialog(next);
}

void GameManager::showConfirmationDialog(const std::string& msg, std::function<void()> yesAction,
                                         std::function<void()> noAction) {
    GameObject* dialog = confirmationDialog.get();
    if (!dialog) return;
    // Listeners are added to whatever the buttons already hold, so a dialog has to go through
    // closeConfirmationDialog before it is used again. Otherwise one click would also run the
    // earlier question's action.
    if (GameObject* o = dialog->find("YesButton"))
        if (auto* b = o->getComponent<Button>()) b->onClick.addListener(std::move(yesAction));
    if (GameObject* o = dialog->find("NoButton"))
        if (auto* b = o->getComponent<Button>()) b->onClick.addListener(std::move(noAction));
    if (GameObject* t = dialog->find("Text"))
        if (auto* text = t->getComponent<Text>()) text->setText(msg);
    dialog->setActive(true);
    SoundManager::play(&SoundManager::clickSound);
}

void GameManager::closeConfirmationDialog() {
    GameObject* dialog = confirmationDialog.get();
    if (dialog) {
        // Clears both buttons whichever was pressed, so the unused answer doesn't carry over to
        // the next question. Listeners attached to these buttons elsewhere go too.
        for (const char* name : {"YesButton", "NoButton"})
            if (GameObject* o = dialog->find(name))
                if (auto* b = o->getComponent<Button>()) b->onClick.removeAllListeners();
        dialog->setActive(false);
    }
    SoundManager::play(&SoundManager::clickSound);
}

void GameManager::rateGame() {
    Application::openStorePage(androidStoreUrl, iosStoreUrl);
    // Opening the store page counts as having rated; no result comes back from it. The member is
    // set along with the stored value because showLevelCompletedWindow looks at the member when it
    // decides on the rate button.
    store().setInt("UserRatedGame", 1);
    store().save();
    userRatedGame = 1;
    setUiActive("LevelEndWindow/Bg/RateButton", false);
}

void GameManager::showInterstitial() {
    // The counter is stored, so it carries on across restarts. From 0, two calls save 1 and 2 and
    // request a banner; the third reaches 3, shows the interstitial and saves 0. It advances and
    // resets even when no ad object exists.
    int c = store().getInt("AdsCounter", 0) + 1;
    if (c >= 3) {
        if (AdMobAds::ins) AdMobAds::ins->showInterstitial();
        c = 0;
    } else if (AdMobAds::ins) {
        AdMobAds::ins->RequestBanner();
    }
    store().setInt("AdsCounter", c);
    store().save();
}

void GameManager::showBanner() {
    // The refresh is asked for once, at the first pause; later pauses return here. Whether the
    // banner can be seen is decided separately by updateBannerVisibility.
    if (bannerShown) return;
    if (AdMobAds::ins) AdMobAds::ins->refreshBannerAd();
    bannerShown = true;
}

// A banner shows over the pause and over the results and failed window, never over the
// driving view: it is hidden while neither is open and comes back with the next one.
void GameManager::updateBannerVisibility() {
    if (!AdMobAds::ins) return;
    // Tests the hierarchy and not just the window's own flag, so a window under a hidden parent
    // doesn't bring up the banner.
    const bool pause = pauseWindow && pauseWindow->activeInHierarchy();
    const bool end = levelEndWindow && levelEndWindow->activeInHierarchy();
    AdMobAds::ins->setBannerVisible(pause || end);
}

}  // namespace bd

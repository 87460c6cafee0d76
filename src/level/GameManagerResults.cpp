// The level's earnings: fares, the coin target, the results window with its summary and
// stored progress, the star displays, the animated counters and the rewarded coins.
#include <charconv>
#include <string>

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "sound/BusAmbiance.h"
#include "sound/SoundManager.h"
#include "vehicle/WheelDrive.h"

namespace bd {

namespace {

// The whole number a counter text shows; false when it shows anything else.
bool wholeNumber(const std::string& s, int& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // The number must fill the whole text: "120" gives 120, while "120/500" stops at the slash and
    // is refused. A number too large for int is refused through ec. After a refusal out may still
    // have been written, so callers use it only on true.
    return ec == std::errc() && p == end;
}

}  // namespace

// Only the level's earnings grow here; the player's total follows when the results window opens.
// The coin target isn't checked either, so a caller that may complete the level calls
// completeOnTarget itself.
void GameManager::addCoins(int amount) {
    earnedCoins += amount;
    updateEarnedTextAnimated();
    SoundManager::play(&SoundManager::hintSound);
}

void GameManager::OnStartLoadingPassengers(int) {
    // While this is set, OnQuestCompleted does not test the coin target; OnPassengersLoaded clears
    // it and makes that test once boarding has ended.
    loadingPassengers = true;
    SoundManager::play(&SoundManager::doorOpenCloseSound);
    if (WheelDrive* b = bus.get()) b->openDoors();
}

// Boarding that ends after the level has failed or gone to the police does not complete it:
// completion comes only from driving or refuelling.
void GameManager::OnPassengersLoaded(int amount) {
    loadingPassengers = false;
    SoundManager::play(&SoundManager::doorOpenCloseSound);
    if (WheelDrive* b = bus.get()) b->closeDoors();
    passengersOnBoard += amount;
    // The ambience starts from the sixth passenger on, and is asked for again at later stops while
    // more than five are aboard.
    if (passengersOnBoard > 5 && busAmbiance)
        if (auto* amb = busAmbiance->getComponent<BusAmbiance>()) amb->playDefaultAmbiance();
    completeOnTarget();
}

void GameManager::completeOnTarget() {
    // Reaching the target exactly is enough. A paused level can't change state without breaking
    // the pause, so the completion is noted in completionPending and carried out by
    // closePauseWindow. In other states that aren't playing nothing happens.
    if (earnedCoins < targetCoins) return;
    if (isPlaying())
        gameState = GameState::LevelCompletedAnimation;
    else if (gameState == GameState::Paused)
        completionPending = true;
}

void GameManager::initTargetCoins() {
    // Random::range(int, int) excludes its upper bound; the factors include theirs.
    Random& rnd = Random::global();
    const int n = currentLevelIndex;
    // Levels below 2 keep the fixed factor of 5; with a fee of 10 they ask for 50 coins. The bands
    // are tested from the highest level down, because a level of 30 would also pass the lower
    // tests.
    int factor = 5;
    if (n >= 30)
        factor = rnd.range(20, 40);
    else if (n >= 10)
        factor = rnd.range(10, 20);
    else if (n >= 2)
        factor = rnd.range(5, 12);
    targetCoins = factor * passengerFee;
}

void GameManager::updateCoinsText() {
    setUiText("TopPanel/Coins/Text", std::to_string(earnedCoins));
    setUiText("TopPanel/Coins/TargetText", std::to_string(targetCoins));
}

Routine GameManager::counterRoutine(Ref<Text> text, int start, int end, bool sound) {
    while (start < end) {
        // A tenth of the gap plus one: fast at first, slower near the end. From 0 to 100 it goes
        // 11, 20, 29 and so on. The one keeps it moving when the gap is below ten, and the step
        // never exceeds the gap, so it lands exactly on end.
        start = start + (end - start) / 10 + 1;
        // The text is looked up again after each wait, since its object may be destroyed while the
        // routine sleeps.
        if (Text* t = text.get()) t->setText(std::to_string(start));
        if (sound) SoundManager::play(&SoundManager::coinSound);
        co_await seconds(0.05);
    }
    // Also covers a value that didn't rise: with start at or above end the loop is skipped and the
    // text jumps straight to end.
    if (Text* t = text.get()) t->setText(std::to_string(end));
    co_await nextFrame();
}

Routine GameManager::updateCoinsTextEnumerator(Ref<Text> text, int start, int end, bool sound) {
    return counterRoutine(text, start, end, sound);
}

Routine GameManager::updateEarnedTextEnumerator(Ref<Text> text, int start, int end, bool sound) {
    return counterRoutine(text, start, end, sound);
}

void GameManager::startCounter(GameObject* textObject, int end, bool sound) {
    if (!textObject) return;
    Text* t = textObject->getComponent<Text>();
    int start = 0;
    // The count begins at the number now on display, so a text that isn't a whole number gets no
    // animation and stays as it is.
    if (!t || !wholeNumber(t->text, start)) return;
    startRoutine(updateCoinsTextEnumerator(t, start, end, sound));
}

// The targets are passed by value, so the counters run to the amounts held at this moment. Compute
// the amounts before calling; a later change doesn't reach a counter already running.
void GameManager::updateCoinsTextAnimated() {
    startCounter(ui("LevelEndWindow/Bg/Coins/Text"), coins, true);
    startCounter(ui("LevelEndWindow/Bg/EarnSummary/EarnedText"), earnedCoins, false);
    startCounter(ui("LevelEndWindow/Bg/EarnSummary/DrivingBonusText"), drivingBonus, false);
    startCounter(ui("LevelEndWindow/Bg/EarnSummary/DamageCostText"), damageCost, false);
    startCounter(ui("LevelEndWindow/Bg/SubText/Image/Amount"), remainingCoins, false);
}

void GameManager::updateEarnedTextAnimated() {
    GameObject* o = ui("TopPanel/Coins/Text");
    if (!o) return;
    Text* t = o->getComponent<Text>();
    int start = 0;
    if (!t || !wholeNumber(t->text, start)) return;
    startRoutine(updateEarnedTextEnumerator(t, start, earnedCoins, false));
}

void GameManager::saveCoins() {
    storeInt("TotalCoins", coins);
}

void GameManager::showLevelCompletedWindow() {
    GameObject* window = levelEndWindow.get();
    // The open window also marks the level as paid out: passing here a second time would add the
    // earnings to the coins again.
    if (!window || window->activeSelf()) return;
    const int n = currentLevelIndex;
    // 1-3
    closeFeedbackMessage();
    window->setActive(true);
    setDrivingControlsShown(false);
    // The bus falls silent with the level: the results have the stage.
    if (WheelDrive* b = bus.get()) SoundManager::silence(b->gameObject());
    setUiActive("LevelEndWindow/Bg/Coins", true);
    setUiActive("LevelEndWindow/Bg/EarnSummary", true);
    setUiText("LevelEndWindow/Bg/Text", "Level Completed");
    setUiText("LevelEndWindow/Bg/SubText", "Subtotal:");
    setUiActive("LevelEndWindow/Bg/SubText/Image", true);
    // With 20 levels the button shows after level 19, as 20 >= 20, and is hidden after level 20.
    setUiActive("LevelEndWindow/Bg/NextLevelButton", levelCount() >= n + 1);
    // 4-8: what the level achieved, the next level's unlock first.
    const int played = store().getInt("LevelPlayed_L" + std::to_string(n), 0);
    storeInt("LevelUnlocked_L" + std::to_string(n + 1), 1);
    storeInt("LevelPlayed_L" + std::to_string(n), 1);
    // A negative busToUnlock means this level gives no vehicle.
    if (busToUnlock >= 0) storeInt("VehiclePurchased_" + std::to_string(busToUnlock), 1);
    // Secrets and quests are only gathered in lists during the level; they reach the store here,
    // together with its completion.
    for (const std::string& name : foundSecrets) storeInt("SecretFound_" + name, 1);
    for (const std::string& name : completedQuests) storeInt("QuestCompleted_" + name, 1);
    const int storedStars = store().getInt("LevelStars_L" + std::to_string(n), 0);
    // 9
    drawStars(ui("LevelEndWindow/Bg/Stars"), levelStars, 0.4f, false);
    // 10
    drivingBonus = 10 * levelStars;
    damageCost = 20 * crashCount;
    remainingCoins = earnedCoins + drivingBonus - damageCost;
    coins = addSaturated(coins, remainingCoins);
    // 11-12
    updateCoinsTextAnimated();
    updateEarnedTextAnimated();
    storeInt("TotalCoins", coins);
    saveFuel();
    SoundManager::play(&SoundManager::hintSound);
    setUiActive("LevelEndWindow/RewardedButton", false);
    // 13: the best stars are kept once the level has been played.
    if (played == 1 && levelStars < storedStars) levelStars = storedStars;
    storeInt("LevelStars_L" + std::to_string(n), levelStars);
    // 14
    if (currentLevelIndex > 3 && userRatedGame == 0)
        setUiActive("LevelEndWindow/Bg/RateButton", true);
}

void GameManager::closeLevelCompletedWindow() {
    if (levelEndWindow && levelEndWindow->activeSelf()) levelEndWindow->setActive(false);
}

// Accepts null, so drawStars can hand over a component lookup without checking it.
void GameManager::setImageAlpha(UiImage* image, float value) {
    if (image) image->color.a = value;
}

// Slots "1", "2", "3" below `stars`: the slot's own image is the earned star, its child
// "Image" the dimmed placeholder. Slots 1..count are earned.
void GameManager::drawStars(GameObject* stars, int count, float placeholderAlpha,
                            bool showPlaceholders) {
    if (!stars) return;
    // All three slots are first put back to unearned, so a lower count than last time leaves no
    // old star behind.
    for (int i = 1; i <= 3; ++i) {
        GameObject* slot = stars->find(std::to_string(i));
        if (!slot) continue;
        GameObject* placeholder = slot->find("Image");
        setImageAlpha(slot->getComponent<UiImage>(), 0);
        if (placeholder) {
            setImageAlpha(placeholder->getComponent<UiImage>(), placeholderAlpha);
            // Earned stars deactivate their placeholder below; this brings it back on the top
            // panel, where stars are lost during play. The results window passes false and leaves
            // the placeholders' active state alone.
            if (showPlaceholders) placeholder->setActive(true);
        }
    }
    // A count of 0 ends here with an empty row, and so does one above 3.
    if (count < 1 || count > 3) return;
    for (int i = 1; i <= count; ++i) {
        GameObject* slot = stars->find(std::to_string(i));
        if (!slot) continue;
        setImageAlpha(slot->getComponent<UiImage>(), 1);
        setActive(slot->find("Image"), false);
    }
}

void GameManager::resetTopPanelStars() {
    drawStars(ui("TopPanel/Stars"), 0, 0.7f, true);
}

void GameManager::updateTopPanelStars(int stars) {
    // Redraws only on a change, as when a third crash has already shown zero and the failed window
    // asks for zero again.
    if (stars == topPanelStars) return;
    topPanelStars = stars;
    drawStars(ui("TopPanel/Stars"), stars, 0.7f, true);
}

void GameManager::resetLevelStars() {
    drawStars(ui("LevelEndWindow/Bg/Stars"), 0, 0.4f, false);
}

void GameManager::OnRewardedButtonClicked() {
    setUiActive("LevelEndWindow/RewardedButton", false);
}

void GameManager::OnUserEarnedReward(int) {
    const int e = earnedCoins;
    earnedCoins = 3 * e;
    if (e <= 0) return;
    // The earnings are already in the total once, so tripling them adds only two more shares: 50
    // earned becomes 150 and the total gains 100. With nothing earned the total is left alone.
    coins = addSaturated(coins, addSaturated(e, e));
    storeInt("TotalCoins", coins);
    updateCoinsTextAnimated();
    updateEarnedTextAnimated();
    SoundManager::play(&SoundManager::hintSound);
}

void GameManager::OnRewardedAdReward(int amount) {
    // Builds on the stored total, not on the member, and then writes both, so they agree
    // afterwards.
    coins = addSaturated(store().getInt("TotalCoins", 0), amount);
    storeInt("TotalCoins", coins);
    updateCoinsText();
    SoundManager::play(&SoundManager::rewardSound);
    // The confirmation closes before the message opens, which also drops the listeners of its two
    // buttons.
    closeConfirmationDialog();
    showMessageDialog("Congratulations!\nYou earned " + std::to_string(amount) + " coins.");
}

}  // namespace bd

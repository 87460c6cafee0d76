// Refuelling for coins, the fuel carried to the next level, the driving aids and their
// lamps, the feedback line, and the rewards of quests and secrets.
#include <cmath>

#include "hud/AutomotiveGUI.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "sound/SoundManager.h"
#include "vehicle/WheelDrive.h"

namespace bd {

// A pause holds the level's state apart from refuelling's, so a refuelling is refused while
// paused, and one that ends while paused hands its state to the pause.
void GameManager::OnStartGettingFuel() {
    switch (gameState) {
        case GameState::LevelCompleted:
        case GameState::LevelFailed:
        case GameState::PoliceCrashAnimation:
        case GameState::GettingFuel:
        case GameState::Paused:
            return;
        default:
            break;
    }
    if (!dashboard() || fuel() >= 0.9f) return;
    closeFeedbackMessage();
    showFeedbackMessage("Getting fuel.", 0);
    fuelReturnState = gameState;
    fuelCost = static_cast<int>((1 - fuel() + 0.0001f) * 100);
    gameState = GameState::GettingFuel;
    startRoutine(refuelRoutine());
}

Routine GameManager::refuelRoutine() {
    while (true) {
        AutomotiveGUI* gui = dashboard();
        if (!gui) co_return;  // the bus is gone with its scene
        if (gui->fuelTarget >= 1) break;
        gui->addFuelTarget(0.2f * Time::fixedDeltaTime());
        co_await seconds(0.025);
    }
    OnGettingFuelCompleted();
}

void GameManager::OnGettingFuelCompleted() {
    closeFeedbackMessage();
    earnedCoins -= fuelCost;
    updateEarnedTextAnimated();
    // A level completed while the tank filled stays completed.
    if (gameState == GameState::Paused)
        previousState = fuelReturnState;
    else if (gameState == GameState::GettingFuel)
        gameState = fuelReturnState;
    SoundManager::play(&SoundManager::hintSound);
    showFeedbackMessage("Getting fuel is completed.", 5);
}

void GameManager::saveFuel() {
    WheelDrive* b = bus.get();
    if (!b) return;
    store().setFloat("Fuel_" + b->gameObject().name, 0.85f);
    store().save();
}

void GameManager::toggleSuspensionLift() {
    if (WheelDrive* b = bus.get()) b->toggleSuspensionLift();
}

void GameManager::toggleTorqueBoost() {
    if (WheelDrive* b = bus.get()) b->toggleTorqueBoost();
}

void GameManager::toggleSuspensionLiftLight(bool active) {
    if (suspensionLiftButton)
        if (GameObject* lamp = suspensionLiftButton->gameObject().find("OnImage"))
            lamp->setActive(active);
}

void GameManager::toggleTorqueBoostLight(bool active) {
    if (torqueBoostButton)
        if (GameObject* lamp = torqueBoostButton->gameObject().find("OnImage"))
            lamp->setActive(active);
}

void GameManager::showFeedbackMessage(const std::string& msg, float closeAfter) {
    setUiText("Feedback/Text", msg);
    setUiActive("Feedback", true);
    if (closeAfter > 0) invoke("closeFeedbackMessage", closeAfter);
}

void GameManager::closeFeedbackMessage() {
    setUiText("Feedback/Text", "");
    setUiActive("Feedback", false);
}

void GameManager::OnQuestCompleted(const std::string& name, int reward, bool removeFromGame) {
    SoundManager::play(&SoundManager::hintSound);
    showFeedbackMessage("Mission completed.", 10);
    if (removeFromGame) completedQuests.push_back(name);
    addCoins(reward);
    if (!loadingPassengers) completeOnTarget();
}

void GameManager::OnSecretFound(const std::string& name, const std::string& msg, int reward) {
    foundSecrets.push_back(name);
    if (reward > 0) {
        addCoins(reward);
        updateEarnedTextAnimated();
    }
    SoundManager::play(&SoundManager::hintSound);
    showFeedbackMessage(msg, 10);
}

}  // namespace bd

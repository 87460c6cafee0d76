// Losing a level: crashes and stars, the empty tank, the failed window with its reason, and
// the police sequence that ends with a ticket.
#include "cameras/DriftCamera.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "sound/SoundManager.h"
#include "vehicle/WheelDrive.h"

namespace bd {

namespace {

// The same constant is printed in the failed window and taken from the coins, so the shown ticket
// and the deduction can't drift apart.
constexpr int kPoliceFine = 100;
constexpr float kCrashMessageSeconds = 3;  // how long a crash message stays

// The numbers are the values failReason takes: 2 after a third crash, 3 after the police scene, 4
// for the empty tank, 5 for a pedestrian. The text for 3 ends in a colon because
// showLevelFailedWindow puts the fine beside it.
const char* failText(int reason) {
    switch (reason) {
        case 1:
            return "No time left";
        case 2:
            return "Crashed";
        case 3:
            return "Ticket:";
        case 4:
            return "Out of Fuel";
        case 5:
            return "You hit a pedestrian";
        default:
            return "";
    }
}

}  // namespace

// Each crash shakes the chase camera; the first two also say how many crashes the level still
// allows, and the third fails it.
void GameManager::OnBusCrashed() {
    // The count outlives this call: a completed level is later charged 20 coins per crash in
    // showLevelCompletedWindow.
    crashCount += 1;
    if (Camera* cam = Camera::main())
        if (auto* chase = cam->gameObject().getComponent<DriftCamera>()) chase->shake();
    if (crashCount == 1) {
        levelStars = 2;
        updateTopPanelStars(2);
        showFeedbackMessage("Crash! 2 crashes left.", kCrashMessageSeconds);
    } else if (crashCount == 2) {
        levelStars = 1;
        updateTopPanelStars(1);
        showFeedbackMessage("Crash! 1 crash left.", kCrashMessageSeconds);
    } else {
        failReason = 2;
        levelStars = 0;
        updateTopPanelStars(0);
        gameState = GameState::LevelFailedAnimation;
        // The flag is shared by the crash, the pedestrian and the police scene, so whichever comes
        // first starts the blinking and the others don't start a second routine on the same
        // lights.
        if (!brakeLightAnimationStarted) {
            brakeLightAnimationStarted = true;
            startRoutine(brakeLightsAnimatin());
        }
    }
}

// Only the reason and the state are set. Unlike the crash and the pedestrian, an empty tank starts
// no brake light routine.
void GameManager::OnOutOfFuel() {
    failReason = 4;
    gameState = GameState::LevelFailedAnimation;
}

// The bus ran a pedestrian down: the level is lost at once, and the bus blinks where it stands.
void GameManager::OnPedestrianHit() {
    failReason = 5;
    gameState = GameState::LevelFailedAnimation;
    if (!brakeLightAnimationStarted) {
        brakeLightAnimationStarted = true;
        startRoutine(brakeLightsAnimatin());
    }
}

void GameManager::showLevelFailedWindow() {
    GameObject* window = levelEndWindow.get();
    // A window that is already open ends the call here. Without this a repeated call would take
    // the fine again.
    if (!window || window->activeSelf()) return;
    // 1-2
    setUiActive("LevelEndWindow/Bg/Coins", false);
    if (failReason == 3) {
        setUiActive("LevelEndWindow/Bg/Coins", true);
        setUiActive("LevelEndWindow/Bg/SubText/Image", true);
        updateCoinsTextAnimated();
        setUiText("LevelEndWindow/Bg/SubText/Image/Amount", std::to_string(kPoliceFine));
        coins = addSaturated(coins, -kPoliceFine);
        // The reduced balance goes to the store at once, so the fine doesn't depend on the player
        // leaving the window in a particular way.
        saveCoins();
    } else if (failReason != 0) {
        setUiActive("LevelEndWindow/Bg/SubText/Image", false);
    }
    // 3-4
    setUiText("LevelEndWindow/Bg/Text", "Game Over");
    setUiText("LevelEndWindow/Bg/SubText", failText(failReason));
    setUiActive("LevelEndWindow/Bg/NextLevelButton", false);
    setUiActive("LevelEndWindow/RewardedButton", false);
    setUiActive("LevelEndWindow/Bg/RateButton", false);
    setUiActive("LevelEndWindow/Bg/EarnSummary", false);
    setDrivingControlsShown(false);
    // The bus falls silent with the level, and the failure has its own sound.
    if (WheelDrive* b = bus.get()) SoundManager::silence(b->gameObject());
    SoundManager::play(&SoundManager::levelFailedSound);
    // 5-7
    setUiText("TopPanel/Coins/Text", "0");
    resetLevelStars();
    updateTopPanelStars(0);
    // Shown last, once texts, buttons and stars are in place, so the previous result is not seen
    // first.
    window->setActive(true);
}

void GameManager::OnLevelFailed() {
    showLevelFailedWindow();
}

void GameManager::closeLevelFailedWindow() {
    if (levelEndWindow && levelEndWindow->activeSelf()) levelEndWindow->setActive(false);
}

// Reached by name through invoke at the end of OnPoliceCrashAnimation; renaming it means changing
// that string too.
void GameManager::setLevelFailed() {
    gameState = GameState::LevelFailed;
}

// The car and the collision are kept because the scene starts three seconds later, when
// OnPoliceCrashAnimation needs the contact point and the car's spawn points. The state changes
// right away, so the wait already counts as part of the sequence.
void GameManager::startPoliceCrashAnimation(const Collision& collision) {
    gameState = GameState::StartPoliceCrashAnimation;
    crashAnimationCar = collision.gameObject;
    crashCollision = collision;
    invoke("OnPoliceCrashAnimation", 3);
}

void GameManager::OnPoliceCrashAnimation() {
    // If two collisions each queued a call, the second one finds the scene running and leaves it
    // alone, so the bus isn't moved back twice.
    if (gameState == GameState::PoliceCrashAnimation) return;
    gameState = GameState::PoliceCrashAnimation;
    setDrivingControlsShown(false);
    if (WheelDrive* b = bus.get()) {
        GameObject& busObj = b->gameObject();
        // Kinematic first, so that the simulation doesn't push the bus away from the position set
        // below.
        if (auto* body = busObj.getComponent<Rigidbody>()) body->setKinematic(true);
        // Back off from the police car, keeping the height.
        const Vec3 pos = busObj.position();
        Vec3 d{0, 0, 0};
        if (!crashCollision.contacts.empty()) {
            const Vec3 toContact = crashCollision.contacts.front().point - pos;
            const float dist = length(toContact);
            // The direction is divided by its length only when that length is usable; with no
            // contact, or one at the bus's own position, d stays zero and the bus stays put. With
            // the bus at (0, 0, 0) and a contact at (3, 0, 4), the length is 5, d is (0.6, 0, 0.8)
            // and the bus moves to (-0.9, 0, -1.2).
            if (dist > 1e-5f) d = toContact / dist;
        }
        Vec3 moved = pos - 1.5f * d;
        moved.y = pos.y;
        busObj.setPosition(moved);
    }
    if (!brakeLightAnimationStarted) {
        brakeLightAnimationStarted = true;
        startRoutine(brakeLightsAnimatin());
    }
    GameObject* car = crashAnimationCar.get();
    if (car && !policeTemplates.empty()) {
        // The upper bound is exclusive, so three templates give 0 to 2. The check for an empty
        // list above keeps the range from being empty.
        const int pick = Random::global().range(0, static_cast<int>(policeTemplates.size()));
        if (GameObject* spawn = car->find("DriverSpawn")) {
            GameObject* officer =
                world().instantiate(policeTemplates[static_cast<std::size_t>(pick)],
                                    spawn->position(), spawn->rotation());
            if (officer) {
                // The officer is only an actor in the scene: without collider and with a kinematic
                // body he isn't knocked about by the vehicles he appears next to. This is done
                // before his animation is started.
                if (auto* box = officer->getComponent<BoxCollider>()) box->setEnabled(false);
                if (auto* body = officer->getComponent<Rigidbody>()) body->setKinematic(true);
                officer->sendMessage("startCrashAnimation");
            }
        }
    }
    // If the car is gone, the officer and this camera move are skipped, but the reason and the
    // timer below are still set, so the level ends all the same.
    if (car)
        if (GameObject* view = car->find("PlayerSpawn"))
            if (Camera* cam = Camera::main())
                cam->gameObject().setPositionAndRotation(view->position(), view->rotation());
    SoundManager::play(&SoundManager::policeRadioSound);
    // Reason 3 is what makes showLevelFailedWindow charge the ticket. It is set before the five
    // second wait, which brings the failure about eight seconds after the collision.
    failReason = 3;
    invoke("setLevelFailed", 5);
}

}  // namespace bd

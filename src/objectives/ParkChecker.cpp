#include "objectives/ParkChecker.h"

#include <algorithm>

#include "level/GameManager.h"
#include "objectives/ParkingBay.h"
#include "objectives/ParkingLot.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "sound/SoundManager.h"
#include "vehicle/WheelDrive.h"

namespace bd {

void ParkChecker::awake() {
    parkingSpots = 0;
    parkingSpotList.clear();
    nextCrashTime = Time::time();
}

WheelDrive* ParkChecker::bus() const {
    return getComponent<WheelDrive>();
}

bool ParkChecker::parkingSpotEntered(GameObject* ps) const {
    return std::any_of(parkingSpotList.begin(), parkingSpotList.end(),
                       [ps](const Ref<GameObject>& r) { return r.get() == ps; });
}

void ParkChecker::onTriggerEnter(Collider& other) {
    if (!GameManager::isRunning()) return;
    GameObject* spot = &other.gameObject();
    if (spot->tag == "ParkingSpot" && !parkingSpotEntered(spot)) {
        ++parkingSpots;
        parkingSpotList.push_back(spot);
    }
    if (parkingSpots < 0) {
        parkingSpots = 0;
        return;
    }
    if (parkingSpots > 2) parkingSpots = 2;
    checkParked();
}

void ParkChecker::fixedUpdate() {
    if (GameManager::isRunning()) checkParked();
}

void ParkChecker::checkParked() {
    if (parkingSpots != 2 || !insideTheLines()) return;
    GameManager::ins->addCoins(kParkingBonus);
    GameManager::ins->gameState = GameState::LevelCompletedAnimation;
}

bool ParkChecker::insideTheLines() const {
    const BoxCollider* box = getComponent<BoxCollider>();
    for (const Ref<GameObject>& spot : parkingSpotList) {
        const GameObject* s = spot.get();
        const ParkingBay* bay = s ? s->getComponentInParent<ParkingBay>() : nullptr;
        if (!bay) continue;
        if (!box) return false;  // nothing tells where the bus's footprint is
        if (!bay->holds(gameObject(), box->center, box->size)) return false;
    }
    return true;
}

void ParkChecker::onTriggerExit(Collider& other) {
    GameObject* spot = &other.gameObject();
    if (spot->tag == "ParkingSpot") {
        --parkingSpots;
        auto gone = std::remove_if(parkingSpotList.begin(), parkingSpotList.end(),
                                   [spot](const Ref<GameObject>& r) { return r.get() == spot; });
        parkingSpotList.erase(gone, parkingSpotList.end());
    }
    if (parkingSpots < 0) parkingSpots = 0;
}

void ParkChecker::onCollisionEnter(const Collision& collision) {
    if (!GameManager::isRunning() || Time::time() < nextCrashTime) return;
    WheelDrive* drive = bus();
    if (!drive) return;
    const float gate = drive->speedDisplay == 2 ? kCrashSpeedMph : kCrashSpeedKmh;
    if (drive->currentSpeed < gate) return;

    GameObject* hit = collision.gameObject;
    if (!hit) return;
    if (hit->getComponentInParent<ParkingLot>() && hit->tag != "NoCrash") {
        SoundManager::play(&SoundManager::crashSound);
        GameManager::ins->OnBusCrashed();
        nextCrashTime = Time::time() + kCrashCooldown;
        return;
    }
    // Not a lot's object: a knock, unless it is below the bus (the ground, low kerbs).
    if (collision.contacts.empty()) return;
    if (collision.contacts.front().point.y > gameObject().position().y - kKnockHeight) {
        SoundManager::play(&SoundManager::crashSoundSmall);
        nextCrashTime = Time::time() + kKnockCooldown;
    }
}

void ParkChecker::describe(Describe<ParkChecker>&) {}

}  // namespace bd

#include "objectives/ParkChecker.h"

#include <algorithm>

#include "level/GameManager.h"
#include "objectives/AICarManager.h"
#include "objectives/AIPeople.h"
#include "objectives/Animator.h"
#include "objectives/ParkingBay.h"
#include "objectives/ParkingLot.h"
#include "objectives/Passenger.h"
#include "objectives/SimpleAI.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/walkers/Walker.h"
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

namespace {

// The police car of the traffic that `hit` belongs to, or null.
GameObject* policeCarOf(GameObject& hit) {
    const AICarManager* marks = hit.getComponentInParent<AICarManager>();
    if (!marks || !marks->isPolice || !hit.getComponentInParent<TrafficCar>()) return nullptr;
    return &marks->gameObject();
}

// The person `hit` belongs to, a figure waiting about or walking the streets, or null. A
// passenger on the way to the door of the bus at its stop is none: the bus stands for it.
GameObject* pedestrianOf(GameObject& hit) {
    Component* person = hit.getComponentInParent<AIPeople>();
    if (!person) person = hit.getComponentInParent<SimpleAI>();
    if (!person || person->gameObject().getComponentInParent<Passenger>()) return nullptr;
    return &person->gameObject();
}

}  // namespace

bool ParkChecker::atCrashSpeed() const {
    const WheelDrive* drive = bus();
    if (!drive) return false;
    const float gate = drive->speedDisplay == 2 ? kCrashSpeedMph : kCrashSpeedKmh;
    return drive->currentSpeed >= gate;
}

// The person falls over backwards, away from the bus, and the level is lost.
void ParkChecker::hitPedestrian(GameObject& figure) {
    Vec3 toBus = gameObject().position() - figure.position();
    toBus.y = 0;
    if (magnitude(toBus) > 1e-3f) figure.setForward(toBus);
    if (auto* people = figure.getComponent<AIPeople>()) people->forceCurrentAnim = true;
    if (auto* walker = figure.getComponent<Walker>()) walker->setEnabled(false);  // it lies there
    if (auto* a = figure.getComponentInChildren<Animator>(true)) a->SetBool("isDead", true);
    SoundManager::play(&SoundManager::crashSound);
    GameManager::ins->OnPedestrianHit();
}

void ParkChecker::onCollisionEnter(const Collision& collision) {
    if (!GameManager::isRunning()) return;
    GameObject* hit = collision.gameObject;
    if (!hit) return;
    // Hitting a police car, at any speed, brings the police: the level ends with a ticket.
    if (GameObject* police = policeCarOf(*hit)) {
        Collision withThePolice = collision;
        withThePolice.gameObject = police;  // the car itself, with the officer's place
        GameManager::ins->startPoliceCrashAnimation(withThePolice);
        return;
    }
    // A person hit at the crash speed ends the level, whatever crashes came just before.
    if (GameObject* person = pedestrianOf(*hit)) {
        if (atCrashSpeed()) hitPedestrian(*person);
        return;
    }
    if (Time::time() < nextCrashTime || !atCrashSpeed()) return;

    // A lot's object (unless marked "NoCrash") and a car of the traffic are crashes.
    const bool lotObject = hit->getComponentInParent<ParkingLot>() && hit->tag != "NoCrash";
    if (lotObject || hit->getComponentInParent<TrafficCar>()) {
        SoundManager::play(&SoundManager::crashSound);
        GameManager::ins->OnBusCrashed();
        nextCrashTime = Time::time() + kCrashCooldown;
        return;
    }
    // Anything else: a knock, unless it is below the bus (the ground, low kerbs).
    if (collision.contacts.empty()) return;
    if (collision.contacts.front().point.y > gameObject().position().y - kKnockHeight) {
        SoundManager::play(&SoundManager::crashSoundSmall);
        nextCrashTime = Time::time() + kKnockCooldown;
    }
}

void ParkChecker::describe(Describe<ParkChecker>&) {}

}  // namespace bd

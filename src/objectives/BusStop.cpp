#include "objectives/BusStop.h"

#include <algorithm>

#include "level/GameManager.h"
#include "objectives/PassengerSpawnPoint.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/WheelDrive.h"

namespace bd {

void BusStop::awake() {
    nextUpdateTime = Time::time();
    passengerCount = 0;
    busEntered = passengersLoaded = initialized = false;
    passengers.clear();
}

GameObject* BusStop::trigger() const {
    return gameObject().find("Trigger");
}

std::vector<PassengerSpawnPoint*> BusStop::spawnPoints() const {
    GameObject* holder = gameObject().find("SpawnPoints");
    if (!holder) return {};
    return holder->getComponentsInChildren<PassengerSpawnPoint>();
}

void BusStop::showMarker(bool shown) {
    GameObject* t = trigger();
    if (!t) return;
    for (MeshRenderer* r : t->getComponentsInChildren<MeshRenderer>(true)) r->setEnabled(shown);
}

bool BusStop::busStanding() const {
    WheelDrive* bus = GameManager::ins ? GameManager::ins->bus.get() : nullptr;
    return bus && bus->standing();
}

void BusStop::fixedUpdate() {
    if (!GameManager::isRunning()) return;
    // The bus in the zone arrives once it stands; this is checked every step, so a bus that
    // brakes to a stop in the zone opens its doors at once.
    if (busInZone && !busEntered && busStanding()) arrive();
    GameManager* gm = GameManager::ins;
    if (Time::time() < nextUpdateTime) return;
    nextUpdateTime = Time::time() + kCheckInterval;
    WheelDrive* bus = gm->bus.get();
    if (!bus) return;

    dist = distance(gameObject().position(), bus->gameObject().position());
    if (!initialized && dist < kFillDistance) {
        initPassengers();
        initialized = true;
    }
    showMarker(dist < kMarkerDistance && passengerCount > 0);
}

void BusStop::initPassengers() {
    // The arrival zone was switched off when the bus last arrived; a fresh fill arms it again,
    // so the stop can be served once more (also by a bus that waits in it).
    if (GameObject* t = trigger()) t->setActive(true);

    std::vector<PassengerSpawnPoint*> points = spawnPoints();
    const int n = static_cast<int>(points.size());
    passengerCount = Random::global().range(0, n);
    const bool levelOne = GameManager::ins && GameManager::ins->currentLevelIndex == 1;
    if (levelOne) passengerCount = kLevelOnePassengers;
    if (passengerCount <= 0) return;

    if (n == 0 || passengerTemplates.empty()) {
        // Nowhere to stand or nobody to show: the stop stays empty rather than pay fares for
        // passengers that were never seen.
        Log::error(
            Log::cat("bus stop ", gameObject().path(),
                     n == 0 ? " has no passenger spawn points" : " has no passenger templates"));
        passengerCount = 0;
        return;
    }
    if (levelOne && n < kLevelOnePassengers && !reportedFewSpawnPoints_) {
        reportedFewSpawnPoints_ = true;
        Log::error(Log::cat("bus stop ", gameObject().path(), " has ", n,
                            " passenger spawn points; a level-1 stop needs ", kLevelOnePassengers,
                            " (places are shared)"));
    }

    World& w = world();
    const int templates = static_cast<int>(passengerTemplates.size());
    for (int i = 0; i < passengerCount; ++i) {
        const Template& t = passengerTemplates[Random::global().range(0, templates)];
        GameObject& point = points[i % n]->gameObject();
        GameObject* figure = w.instantiate(t, point.position(), point.rotation());
        if (!figure) continue;  // the reason is logged by the template
        figure->setParent(&gameObject(), true);
        passengers.push_back(figure);
    }
    // Only figures that stand at the stop board and pay.
    passengerCount = static_cast<int>(passengers.size());
}

void BusStop::OnBusStopEnter() {
    if (busEntered) return;
    busInZone = true;
    if (GameManager::isRunning() && busStanding()) arrive();
}

void BusStop::OnBusStopExit() {
    busInZone = false;
}

void BusStop::arrive() {
    // A bus that already stands in the zone when the level starts running arrives before the
    // next distance check; the stop fills first, so its passengers are there to board.
    if (!initialized) {
        initPassengers();
        initialized = true;
    }
    busInZone = false;
    busEntered = true;
    if (GameObject* t = trigger()) t->setActive(false);
    if (passengerCount <= 0) {
        passengersLoaded = true;
    } else {
        if (GameManager::ins) GameManager::ins->OnStartLoadingPassengers(passengerCount);
        startRoutine(loadPassengersRoutine());
    }
    invoke("resetBusStop", Random::global().range(120.0f, 300.0f));
}

Routine BusStop::loadPassengersRoutine() {
    // The passengers walk to the door meanwhile (update), each timed to get there by its turn.
    nextBoardingTime_ = Time::time() + 2;
    co_await seconds(2);
    for (int i = 0; i < passengerCount; ++i) {  // the bound is read again each time
        if (!passengers.empty()) {
            if (GameObject* figure = passengers.front().get()) world().destroy(figure);
            passengers.erase(passengers.begin());
        }
        if (GameManager::ins) GameManager::ins->addCoins(GameManager::ins->getPassengerFee());
        nextBoardingTime_ = Time::time() + 1;
        co_await seconds(1);
    }
    nextBoardingTime_ = -1;
    OnPassengersLoaded();
}

void BusStop::update() {
    if (nextBoardingTime_ < 0 || passengers.empty()) return;
    // Nothing in the world moves under the pause window.
    if (Physics::paused()) return;
    walkToDoor(Time::deltaTime());
}

// Each waiting passenger walks to its place in the queue at the bus's front door: the first
// at the door, the others behind it along the bus's side. A passenger goes at walking pace,
// faster when that would not bring it to the door by its turn.
void BusStop::walkToDoor(float dt) {
    WheelDrive* bus = GameManager::ins ? GameManager::ins->bus.get() : nullptr;
    if (!bus || dt <= 0) return;
    const GameObject& busObj = bus->gameObject();
    GameObject* door = bus->doors.empty() ? nullptr : bus->doors.front().get();
    Vec3 doorAt = door ? door->position() : busObj.position();
    Vec3 forward = busObj.forward();
    forward.y = 0;
    if (magnitude(forward) < 1e-4f) return;
    forward = normalized(forward);
    Vec3 right = normalized(glm::cross(vec3::up, forward));
    // The door's side of the bus, and a step out from it onto the kerb.
    const float side = glm::dot(doorAt - busObj.position(), right) >= 0 ? 1.0f : -1.0f;
    doorAt += right * (side * 0.6f);

    const float now = Time::time();
    for (std::size_t i = 0; i < passengers.size(); ++i) {
        GameObject* figure = passengers[i].get();
        if (!figure) continue;
        Vec3 at = figure->position();
        Vec3 target = doorAt - forward * (kQueueSpacing * static_cast<float>(i));
        target.y = at.y;
        Vec3 way = target - at;
        const float left = magnitude(way);
        if (left < 1e-3f) continue;
        const float timeLeft = nextBoardingTime_ + static_cast<float>(i) - now;
        const float pace = timeLeft > dt ? std::max(kWalkSpeed, left / timeLeft) : left / dt;
        const float step = std::min(left, pace * dt);
        figure->setForward(way);
        figure->setPosition(at + way * (step / left));
    }
}

void BusStop::OnPassengersLoaded() {
    passengersLoaded = true;
    if (GameManager::ins) GameManager::ins->OnPassengersLoaded(passengerCount);
    passengerCount = 0;
}

void BusStop::resetBusStop() {
    busEntered = false;
    initialized = false;
}

void BusStop::checkScene(const World& world, const std::string& file, SceneProblems& problems) {
    for (BusStop* stop : world.findObjectsOfType<BusStop>(true)) {
        const std::string where = stop->gameObject().path();
        auto fault = [&](const std::string& reason) {
            problems.push_back({file, where, "bus stop: " + reason});
        };
        if (!stop->gameObject().find("Trigger")) fault("no child \"Trigger\" (the arrival zone)");
        GameObject* holder = stop->gameObject().find("SpawnPoints");
        if (!holder) {
            fault("no child \"SpawnPoints\"");
            continue;
        }
        // Spawn points switched off below "SpawnPoints" are not used; the stop itself may be
        // switched on later, so only the flags from the point up to the holder count.
        int n = 0;
        for (PassengerSpawnPoint* p : holder->getComponentsInChildren<PassengerSpawnPoint>(true)) {
            bool on = true;
            for (const GameObject* o = &p->gameObject(); on && o; o = o->parent()) {
                on = o->activeSelf();
                if (o == holder) break;
            }
            n += on ? 1 : 0;
        }
        if (n < kLevelOnePassengers) {
            fault(Log::cat("has ", n,
                           " passenger spawn points; a stop used in level 1 needs at least ",
                           kLevelOnePassengers));
        }
        if (stop->passengerTemplates.empty()) fault("no passengerTemplates");
    }
}

void BusStop::describe(Describe<BusStop>& d) {
    d.field("passengerTemplates", &BusStop::passengerTemplates)
        .op("initPassengers", &BusStop::initPassengers)
        .op("OnBusStopEnter", &BusStop::OnBusStopEnter)
        .op("OnBusStopExit", &BusStop::OnBusStopExit)
        .op("OnPassengersLoaded", &BusStop::OnPassengersLoaded)
        .op("resetBusStop", &BusStop::resetBusStop);
}

}  // namespace bd

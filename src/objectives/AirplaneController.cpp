/*
 * Launches an airplane once the clock passes a randomly drawn time and the list of tracked
 * airplanes is empty. start() draws that time, fixedUpdate() spawns and links the new flight to
 * this controller, and removeAirplane() takes a flight off the list.
 */
#include "objectives/AirplaneController.h"

#include <algorithm>

#include "level/GameManager.h"
#include "objectives/AIAirplane.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace bd {

void AirplaneController::start() {
    airplanes.clear();
    nextSpawnTime = Time::time() + Random::global().range(kFirstSpawnMin, kFirstSpawnMax);
}

void AirplaneController::fixedUpdate() {
    if (!GameManager::isRunning()) return;
    // References that no longer hold an airplane go first, since they would keep the list from
    // counting as empty below.
    std::erase_if(airplanes, [](const Ref<AIAirplane>& a) { return !a; });
    if (Time::time() < nextSpawnTime || !airplanes.empty()) return;
    // Set before the checks below, so a failed attempt is not retried at every step either: one
    // due at 45 s moves the next to about 10045 s.
    nextSpawnTime = Time::time() + kNoMoreSpawns;

    std::vector<GameObject*> points;
    for (const Ref<GameObject>& p : spawnPoints)
        if (p) points.push_back(p.get());
    if (points.empty() || airplaneTemplates.empty()) {
        Log::warning(Log::cat("AirplaneController '", gameObject().name,
                              "': no spawn points or airplane templates, no airplane"));
        return;
    }
    Random& rnd = Random::global();
    GameObject* point = points[rnd.range(0, static_cast<int>(points.size()))];
    const Template& t = airplaneTemplates[rnd.range(0, static_cast<int>(airplaneTemplates.size()))];
    GameObject* plane = world().instantiate(t, point->position(), point->rotation());
    AIAirplane* flight = plane ? plane->getComponent<AIAirplane>() : nullptr;
    if (!flight) {
        Log::warning(Log::cat("AirplaneController '", gameObject().name,
                              "': the airplane template has no AIAirplane"));
        // Without the component the object would never enter the list, so it is removed at once.
        if (plane) world().destroy(plane);
        return;
    }
    flight->airplaneController = this;
    airplanes.emplace_back(flight);
}

void AirplaneController::removeAirplane(AIAirplane* airplane) {
    std::erase_if(airplanes, [&](const Ref<AIAirplane>& a) { return !a || a.get() == airplane; });
}

void AirplaneController::describe(Describe<AirplaneController>& d) {
    d.field("airplaneTemplates", &AirplaneController::airplaneTemplates)
        .field("spawnPoints", &AirplaneController::spawnPoints)
        .field("nextSpawnTime", &AirplaneController::nextSpawnTime);
}

}  // namespace bd

/*
 * Turns the samples recorded between two calls into a replaying ghost: DoSpawn works out the
 * stretch from the index it saved last time, and Spawn makes the copy and hands it the recorder
 * with both stamps.
 */
#include "vehicle/JSpawnGhosts.h"

#include "platform/carkit/GhostCar.h"
#include "platform/carkit/RouteRecorder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bd {

void JSpawnGhosts::DoSpawn() {
    RouteRecorder* r = record.get();
    if (!r) return;
    int start = lastSaved;
    int end = r->currentIndex();
    // Calls at record indices 10 and then 50 replay 10 up to 50. The new index is saved even when
    // Spawn gives up, so that stretch is not tried again.
    if (start >= 0) Spawn(start, end);
    lastSaved = end;
}

void JSpawnGhosts::Spawn(int startStamp, int endStamp) {
    RouteRecorder* r = record.get();
    if (!r || !original) return;
    const auto& samples = r->samples();
    if (startStamp < 0 || startStamp >= endStamp || startStamp >= static_cast<int>(samples.size()))
        return;  // nothing was recorded in between: there is nothing to replay
    const RouteSample& first = samples[startStamp];
    GameObject* ghost = world().instantiate(original, first.position, first.rotation);
    if (!ghost) return;
    auto* car = ghost->getComponent<GhostCar>();
    if (!car) {
        Log::warning("ghost template \"" + original.name() + "\" has no GhostCar; not spawned");
        // Without this the copy would stay in the world with nothing to drive it.
        world().destroy(ghost);
        return;
    }
    car->activate(*r, startStamp, endStamp);
}

void JSpawnGhosts::describe(Describe<JSpawnGhosts>& d) {
    d.field("original", &JSpawnGhosts::original)
        .field("record", &JSpawnGhosts::record)
        .field("lastSaved", &JSpawnGhosts::lastSaved)
        .op("DoSpawn", &JSpawnGhosts::DoSpawn);
}

}  // namespace bd

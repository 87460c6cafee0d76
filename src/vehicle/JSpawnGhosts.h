#pragma once
// Spawns a ghost car for the stretch of route recorded since its last call: the first call
// only marks where the stretch begins. A lap line or a key calls `DoSpawn`.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace bd {

class RouteRecorder;

class JSpawnGhosts : public Component {
public:
    Template original;          // the ghost car
    Ref<RouteRecorder> record;  // the route recorder of the car being followed
    int lastSaved = -1;         // record index at the previous call

    void DoSpawn();
    // A copy of `original` replaying the record from startStamp up to endStamp.
    void Spawn(int startStamp, int endStamp);

    static void describe(Describe<JSpawnGhosts>& d);
};

}  // namespace bd

#pragma once
// Marks a place at a bus stop where a waiting passenger stands. The stop fills its places in
// the order they have in the hierarchy below its "SpawnPoints" child.
#include "platform/core/Component.h"

namespace bd {

class PassengerSpawnPoint : public Component {
public:
    static void describe(Describe<PassengerSpawnPoint>&) {}
};

}  // namespace bd

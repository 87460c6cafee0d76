#pragma once
// The level's sky: some time between 30 s and 3 min into the running level one airplane,
// made from one of `airplaneTemplates`, sets off from one of `spawnPoints` (chosen at random)
// and flies straight ahead; after it no other comes, so a level sees one airplane.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace bd {

class AIAirplane;

class AirplaneController : public Component {
public:
    std::vector<Template> airplaneTemplates;   // the airplanes to choose from
    std::vector<Ref<GameObject>> spawnPoints;  // where one may set off, facing its way
    float nextSpawnTime = 0;                   // game time of the airplane's start
    std::vector<Ref<AIAirplane>> airplanes;    // the airplanes in flight

    static constexpr float kFirstSpawnMin = 30;    // no airplane before this, seconds
    static constexpr float kFirstSpawnMax = 180;   // nor later than this
    static constexpr float kNoMoreSpawns = 10000;  // after one airplane, the next is this far off

    // Forgets an airplane that has ended its flight.
    void removeAirplane(AIAirplane* airplane);

    static void describe(Describe<AirplaneController>& d);

protected:
    void start() override;
    void fixedUpdate() override;
};

}  // namespace bd

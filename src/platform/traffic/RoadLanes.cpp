/*
 * Binds field names to members for a lane, a crossing and the component that holds a list of each,
 * so the two element types are described as well as their owner.
 */
#include "platform/traffic/RoadLanes.h"

namespace bd {

void LaneData::describe(Describe<LaneData>& d) {
    d.field("from", &LaneData::from)
        .field("to", &LaneData::to)
        .field("speedLimit", &LaneData::speedLimit);
}

void CrossingData::describe(Describe<CrossingData>& d) {
    d.field("center", &CrossingData::center)
        .field("size", &CrossingData::size)
        .field("lit", &CrossingData::lit)
        .field("atJunction", &CrossingData::atJunction);
}

void RoadLanes::describe(Describe<RoadLanes>& d) {
    d.field("lanes", &RoadLanes::lanes).field("crossings", &RoadLanes::crossings);
}

}  // namespace bd

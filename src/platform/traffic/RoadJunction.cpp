/*
 * Binds the junction's size, its lights switch and its three phase durations to the names that
 * describe them.
 */
#include "platform/traffic/RoadJunction.h"

namespace bd {

void RoadJunction::describe(Describe<RoadJunction>& d) {
    d.field("size", &RoadJunction::size)
        .field("lights", &RoadJunction::lights)
        .field("greenSeconds", &RoadJunction::greenSeconds)
        .field("amberSeconds", &RoadJunction::amberSeconds)
        .field("clearSeconds", &RoadJunction::clearSeconds);
}

}  // namespace bd

/*
 * Registers the traffic component classes with the Registry, each under the text name that scene
 * data uses. Scene files depend on these strings, so a renamed class still needs its old string.
 */
#include "platform/traffic/TrafficTypes.h"

#include "platform/core/Reflect.h"
#include "platform/traffic/RoadJunction.h"
#include "platform/traffic/RoadLanes.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficLightPost.h"
#include "platform/traffic/TrafficSystem.h"

namespace bd {

void registerTrafficTypes() {
    Registry::add<RoadLanes>("RoadLanes");
    Registry::add<RoadJunction>("RoadJunction");
    Registry::add<TrafficCar>("TrafficCar");
    Registry::add<TrafficLightPost>("TrafficLightPost");
    Registry::add<TrafficSystem>("TrafficSystem");
}

}  // namespace bd

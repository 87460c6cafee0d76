#include "platform/traffic/TrafficTypes.h"

#include "platform/core/Reflect.h"
#include "platform/traffic/TrafficCar.h"

namespace bd {

void registerTrafficTypes() {
    Registry::add<TrafficCar>("TrafficCar");
}

}  // namespace bd

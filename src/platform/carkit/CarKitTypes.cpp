/*
 * Makes the recorder and ghost components known to the registry under their scene names.
 */
#include "platform/carkit/CarKitTypes.h"

#include "platform/carkit/GhostCar.h"
#include "platform/carkit/RouteRecorder.h"

namespace bd {

void registerCarKitTypes() {
    Registry::add<RouteRecorder>("RouteRecorder");
    Registry::add<GhostCar>("GhostCar");
}

}  // namespace bd

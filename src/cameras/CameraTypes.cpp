/*
 * Adds the camera components to the type registry, each under a name equal to its class name, so
 * scene data can ask for them by text.
 */
#include "cameras/CameraTypes.h"

#include "cameras/CameraButton.h"
#include "cameras/CameraCar.h"
#include "cameras/CarSwitcher.h"
#include "cameras/DriftCamera.h"
#include "cameras/RotateCamera.h"
#include "platform/core/Reflect.h"

namespace bd {

void registerCameraTypes() {
    Registry::add<RotateCamera>("RotateCamera");
    Registry::add<DriftCamera>("DriftCamera");
    Registry::add<CameraCar>("CameraCar");
    Registry::add<CarSwitcher>("CarSwitcher");
    Registry::add<CameraButton>("CameraButton");
}

}  // namespace bd

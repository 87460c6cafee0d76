#include "game/GameTypes.h"

#include "ads/AdsTypes.h"
#include "cameras/CameraTypes.h"
#include "hud/HudTypes.h"
#include "sound/SoundTypes.h"
#include "tools/ToolTypes.h"
#include "vehicle/VehicleTypes.h"

namespace bd {

void registerGameTypes() {
    registerAdsTypes();
    registerCameraTypes();
    registerHudTypes();
    registerSoundTypes();
    registerToolTypes();
    registerVehicleTypes();
}

}  // namespace bd

#include "game/GameTypes.h"

#include "ads/AdsTypes.h"
#include "cameras/CameraTypes.h"
#include "hud/HudTypes.h"
#include "level/LevelTypes.h"
#include "menus/MenuTypes.h"
#include "objectives/ObjectiveTypes.h"
#include "objectives/PeopleTypes.h"
#include "sound/SoundTypes.h"
#include "tools/DriverBot.h"
#include "tools/ToolTypes.h"
#include "vehicle/VehicleTypes.h"

namespace bd {

void registerGameTypes() {
    registerAdsTypes();
    registerCameraTypes();
    registerHudTypes();
    registerLevelTypes();
    registerMenuTypes();
    registerObjectiveTypes();
    registerPeopleTypes();
    registerSoundTypes();
    registerToolTypes();
    registerDriverBotTypes();
    registerVehicleTypes();
}

}  // namespace bd

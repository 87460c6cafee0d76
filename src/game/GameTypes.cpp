/*
 * Gathers the registration of every module into one call, so start-up code needs to know only this
 * function. Each module keeps its own list of types, and a new module has to be added here before
 * scene data can name its components.
 */
#include "game/GameTypes.h"

#include "ads/AdsTypes.h"
#include "cameras/CameraTypes.h"
#include "hud/HudTypes.h"
#include "level/LevelTypes.h"
#include "menus/MenuTypes.h"
#include "objectives/ObjectiveTypes.h"
#include "objectives/PeopleTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/traffic/TrafficTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/walkers/WalkerTypes.h"
#include "sound/SoundTypes.h"
#include "tools/DriverBot.h"
#include "tools/ToolTypes.h"
#include "vehicle/VehicleTypes.h"

namespace bd {

void registerGameTypes() {
    // The engine's own components first: game templates are built from them.
    registerAudioTypes();
    // A module that game templates build on belongs in this upper group, above the first of the
    // game's own modules.
    registerPhysicsTypes();
    registerRenderTypes();
    registerTrafficTypes();
    registerWalkerTypes();
    registerUiTypes();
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

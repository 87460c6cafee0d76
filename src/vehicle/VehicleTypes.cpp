/*
 * Adds the components of the bus, its controls and the kit car to the registry under string names.
 * The audio and car kit types they build on are registered by calls to their own functions, ahead
 * of the components that need them.
 */
#include "vehicle/VehicleTypes.h"

#include "platform/audio/AudioTypes.h"
#include "platform/carkit/CarKitTypes.h"
#include "platform/core/Reflect.h"
#include "vehicle/BrakePedal.h"
#include "vehicle/ControlPanelMount.h"
#include "vehicle/GasPedal.h"
#include "vehicle/Gear.h"
#include "vehicle/HoldButton.h"
#include "vehicle/InputManager.h"
#include "vehicle/JCollide.h"
#include "vehicle/JControlledCar.h"
#include "vehicle/JSpawnGhosts.h"
#include "vehicle/JTeleport.h"
#include "vehicle/KeyButton.h"
#include "vehicle/KitCarPanel.h"
#include "vehicle/SteerButton.h"
#include "vehicle/SteeringWheelTouch.h"
#include "vehicle/WheelDrive.h"

namespace bd {

// A new component of this folder needs its header included above and a line here. The name is a
// separate string, so renaming a class leaves the registered name as it was until the string is
// changed too.
void registerVehicleTypes() {
    // The bus template's five sound outputs are audio sources: a bus needs them registered.
    registerAudioTypes();
    Registry::add<WheelDrive>("WheelDrive");
    Registry::add<InputManager>("InputManager");
    Registry::add<GasPedal>("GasPedal");
    Registry::add<BrakePedal>("BrakePedal");
    Registry::add<Gear>("Gear");
    Registry::add<SteeringWheelTouch>("SteeringWheelTouch");
    Registry::add<HoldButton>("HoldButton");
    Registry::add<KeyButton>("KeyButton");
    Registry::add<ControlPanelMount>("ControlPanelMount");
    Registry::add<SteerButton>("SteerButton");
    // The kit car's scripts sit on the car kit's components.
    registerCarKitTypes();
    // These come after registerCarKitTypes because they work on the kit's components.
    Registry::add<JControlledCar>("JControlledCar");
    Registry::add<JSpawnGhosts>("JSpawnGhosts");
    Registry::add<JTeleport>("JTeleport");
    Registry::add<JCollide>("JCollide");
    Registry::add<KitCarPanel>("KitCarPanel");
}

}  // namespace bd

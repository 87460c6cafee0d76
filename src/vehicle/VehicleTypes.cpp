#include "vehicle/VehicleTypes.h"

#include "platform/audio/AudioTypes.h"
#include "platform/core/Reflect.h"
#include "vehicle/BrakePedal.h"
#include "vehicle/ControlPanelMount.h"
#include "vehicle/GasPedal.h"
#include "vehicle/Gear.h"
#include "vehicle/HoldButton.h"
#include "vehicle/InputManager.h"
#include "vehicle/KeyButton.h"
#include "vehicle/SteerButton.h"
#include "vehicle/SteeringWheelTouch.h"
#include "vehicle/WheelDrive.h"

namespace bd {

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
}

}  // namespace bd

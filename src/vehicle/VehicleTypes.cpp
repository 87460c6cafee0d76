#include "vehicle/VehicleTypes.h"

#include "platform/audio/AudioSource.h"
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
    // The bus's five sound outputs are audio sources in its template; the engine's audio
    // library registers no scene types of its own, so the bus's folder names this one.
    Registry::add<AudioSource>("AudioSource");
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

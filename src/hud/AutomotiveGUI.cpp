// The dashboard's start-up, restart and scene description. The physics-step
// gauges are in AutomotiveGUIGauges.cpp, the frame update in AutomotiveGUIFrame.cpp and the
// toggles and setters in AutomotiveGUIToggles.cpp.
#include "hud/AutomotiveGUI.h"

#include "hud/CircleIndicator.h"
#include "hud/CompassBar.h"
#include "hud/DisplayMsg.h"
#include "hud/PointerIndicator.h"
#include "hud/RollDigitIndicator.h"
#include "hud/SndPlayer.h"
#include "tools/MoveObject.h"

namespace bd {

// The dashboard in charge, or null before the first one is enabled and after that one is
// destroyed. ResetHud sets it and onDestroy clears it; it does not own the object.
AutomotiveGUI* AutomotiveGUI::current = nullptr;

// Lets the main camera stand in for the car when none is set. It runs from both awake and
// onEnable, so a main camera that did not exist at the first call can still be picked up at the
// second. A car already present is never replaced, and with no camera either the field stays
// empty.
void AutomotiveGUI::useCarFallback() {
    if (car) return;
    if (Camera* cam = Camera::main()) car = &cam->gameObject();
}

// Fills only what is still empty, so calling it again is cheap and keeps what was found before.
// Neither of the two references is listed in describe, which makes this lookup their source here;
// only the object that carries them is set in the scene.
void AutomotiveGUI::findMapCamera() {
    GameObject* obj = mapCamObj.get();
    if (!obj) return;
    if (!mapCamScript) mapCamScript = obj->getComponent<MoveObject>();
    if (!mapCam) mapCam = obj->getComponent<Camera>();
}

void AutomotiveGUI::awake() {
    useCarFallback();
    findMapCamera();
    switchHeadLights();  // the bus sets off with its headlamps as the flag says
}

// The order matters. The car and the map camera's script have to be known before ResetHud, which
// connects the two, and the previous dashboard has to be switched off before ResetHud overwrites
// the pointer to it.
void AutomotiveGUI::onEnable() {
    useCarFallback();
    // Once detached, the map camera no longer inherits a parent's turns, so the downward view set
    // here stays upright over the map while the car steers. Enabling the dashboard again repeats
    // this without harm, since the camera then has no parent to leave.
    if (GameObject* cam = mapCamObj.get(); cam && unParentMapCam) {
        cam->setParent(nullptr, true);
        cam->setRotation(euler(90, 0, 0));  // looks straight down
    }
    findMapCamera();
    // Keeps one dashboard showing at a time. If one is in charge and a second is enabled, the
    // first one's object goes off here and ResetHud then puts the second in charge; enabling the
    // first again swaps them back. The self check keeps a dashboard from switching itself off when
    // it is re-enabled.
    if (current && current != this) current->gameObject().setActive(false);
    ResetHud();
}

void AutomotiveGUI::onDestroy() {
    // A dashboard that has already been replaced must not clear the pointer, because by then it
    // belongs to its successor.
    if (current == this) current = nullptr;
}

// Returns the dashboard to its starting state, both on every enable and as an operation scene data
// can call. It takes charge without switching off another dashboard; onEnable has done that
// beforehand.
void AutomotiveGUI::ResetHud() {
    current = this;
    // Handed over on each reset, so a car changed since the last one reaches the map camera as
    // well. Without a map camera or its script the rest of the reset still runs.
    if (mapCamObj && mapCamScript) mapCamScript->toObj = car;
    waitInit = 6;
    // The trip starts from the configured offset, not from 0: with an offset of 120 every reset
    // goes back to 120, whatever distance was covered.
    trip = tripOffSet;
    // A dashboard that was turned off by this flag comes back on with a reset, so a false stored
    // in the scene does not outlast enabling.
    isActive = true;
    // The message display is chosen before anything is shown, because show is called on the class
    // and names no particular display. If this dashboard has none of its own, the one already
    // chosen stays in use.
    if (consoleMsg) DisplayMsg::current = consoleMsg.get();
    // An empty text means no greeting at all.
    if (!activeMsg.empty()) DisplayMsg::show(activeMsg, 5);
    SndPlayer::play(3);
}

void AutomotiveGUI::describe(Describe<AutomotiveGUI>& d) {
    using A = AutomotiveGUI;
    // These strings are the keys that scene data uses, and they follow the members' spelling,
    // "toogleHud" included, so changing one would cut off any scene that names it. Settings and
    // object references are listed, while running state such as trip and waitInit is left out
    // because ResetHud gives it its starting value. The operations at the end are the calls that
    // scene data can make by name.
    d.field("isActive", &A::isActive)
        .field("activeMsg", &A::activeMsg)
        .field("car", &A::car)
        .field("unParentMapCam", &A::unParentMapCam)
        .field("carPanel", &A::carPanel)
        .field("consoleMsg", &A::consoleMsg)
        .field("mapCamObj", &A::mapCamObj)
        .field("mapGUI", &A::mapGUI)
        .field("mirrorGUI", &A::mirrorGUI)
        .field("dataConsoleGUI", &A::dataConsoleGUI)
        .field("compassGUI", &A::compassGUI)
        .field("lampLight", &A::lampLight)
        .field("turnLeftLight", &A::turnLeftLight)
        .field("turnRightLight", &A::turnRightLight)
        .field("temperatureLight", &A::temperatureLight)
        .field("fuelLight", &A::fuelLight)
        .field("headLights", &A::headLights)
        .field("useHeading", &A::useHeading)
        .field("headingAmplitude", &A::headingAmplitude)
        .field("headingOffSet", &A::headingOffSet)
        .field("headingFilterFactor", &A::headingFilterFactor)
        .field("carGPS", &A::carGPS)
        .field("compassHSI", &A::compassHSI)
        .field("headingTxt", &A::headingTxt)
        .field("compassBar", &A::compassBar)
        .field("headingRollDigit", &A::headingRollDigit)
        .field("useSpeed", &A::useSpeed)
        .field("speedAmplitude", &A::speedAmplitude)
        .field("speedOffSet", &A::speedOffSet)
        .field("speedFilterFactor", &A::speedFilterFactor)
        .field("speedRollDigit", &A::speedRollDigit)
        .field("speedPointer", &A::speedPointer)
        .field("speedTxt", &A::speedTxt)
        .field("gearTxt", &A::gearTxt)
        .field("useTrip", &A::useTrip)
        .field("tripAmplitude", &A::tripAmplitude)
        .field("tripOffSet", &A::tripOffSet)
        .field("tripRollDigit", &A::tripRollDigit)
        .field("tripPointer", &A::tripPointer)
        .field("tripTxt", &A::tripTxt)
        .field("useCarG", &A::useCarG)
        .field("carGAmplitude", &A::carGAmplitude)
        .field("maxHorizontalG", &A::maxHorizontalG)
        .field("maxForwardG", &A::maxForwardG)
        .field("carGFilterFactor", &A::carGFilterFactor)
        .field("carGCircle", &A::carGCircle)
        .field("carGTxt", &A::carGTxt)
        .field("horizontalCarGTxt", &A::horizontalCarGTxt)
        .field("forwardCarGTxt", &A::forwardCarGTxt)
        .field("useEngine", &A::useEngine)
        .field("maxRPM", &A::maxRPM)
        .field("engineAmplitude", &A::engineAmplitude)
        .field("engineOffSet", &A::engineOffSet)
        .field("engineFilterFactor", &A::engineFilterFactor)
        .field("enginePointer", &A::enginePointer)
        .field("engineRollDigit", &A::engineRollDigit)
        .field("engineTxt", &A::engineTxt)
        .field("useFuel", &A::useFuel)
        .field("maxFuel", &A::maxFuel)
        .field("fuelAmplitude", &A::fuelAmplitude)
        .field("fuelFilterFactor", &A::fuelFilterFactor)
        .field("fuelPointer", &A::fuelPointer)
        .field("fuelRollDigit", &A::fuelRollDigit)
        .field("fuelTxt", &A::fuelTxt)
        .field("fuelFlowTxt", &A::fuelFlowTxt)
        .field("useTemperature", &A::useTemperature)
        .field("temperatureAmplitude", &A::temperatureAmplitude)
        .field("temperatureOffSet", &A::temperatureOffSet)
        .field("temperatureFilterFactor", &A::temperatureFilterFactor)
        .field("temperatureRollDigit", &A::temperatureRollDigit)
        .field("temperaturePointer", &A::temperaturePointer)
        .field("temperatureTxt", &A::temperatureTxt)
        .field("autoHeading", &A::autoHeading)
        .field("headingTarget", &A::headingTarget)
        .field("autoGear", &A::autoGear)
        .field("gearIndex", &A::gearIndex)
        .field("gears", &A::gears)
        .field("autoSpeed", &A::autoSpeed)
        .field("speedTarget", &A::speedTarget)
        .field("maxSpeed", &A::maxSpeed)
        .field("autoTrip", &A::autoTrip)
        .field("allowReverse", &A::allowReverse)
        .field("tripTarget", &A::tripTarget)
        .field("autoRPM", &A::autoRPM)
        .field("engineTarget", &A::engineTarget)
        .field("idleEngine", &A::idleEngine)
        .field("criticalEngine", &A::criticalEngine)
        .field("EngineAS", &A::EngineAS)
        .field("minPitch", &A::minPitch)
        .field("maxPitch", &A::maxPitch)
        .field("autoTemperature", &A::autoTemperature)
        .field("autoTempLight", &A::autoTempLight)
        .field("temperatureTarget", &A::temperatureTarget)
        .field("maxTemperature", &A::maxTemperature)
        .field("idleTemperature", &A::idleTemperature)
        .field("criticalTemp", &A::criticalTemp)
        .field("tempFlow", &A::tempFlow)
        .field("autoFuelLight", &A::autoFuelLight)
        .field("fuelTarget", &A::fuelTarget)
        .field("criticalFuel", &A::criticalFuel)
        .field("maxfuelFlow", &A::maxfuelFlow)
        .field("idlefuelFlow", &A::idlefuelFlow)
        .field("useKeys", &A::useKeys)
        .field("lampKey", &A::lampKey)
        .field("leftSignalKey", &A::leftSignalKey)
        .field("rightSignalKey", &A::rightSignalKey)
        .field("resetTripKey", &A::resetTripKey)
        .field("toogleMapKey", &A::toogleMapKey)
        .field("mapZoomInKey", &A::mapZoomInKey)
        .field("mapZoomOutKey", &A::mapZoomOutKey)
        .field("mapZoomResetKey", &A::mapZoomResetKey)
        .field("toogleMirrorKey", &A::toogleMirrorKey)
        .field("toogleDataConsoleKey", &A::toogleDataConsoleKey)
        .field("toogleCompassKey", &A::toogleCompassKey)
        .field("gearUpKey", &A::gearUpKey)
        .field("gearDownKey", &A::gearDownKey)
        .op("ResetHud", &A::ResetHud)
        .op("toogleHud", &A::toogleHud)
        .op("toogleLamp", &A::toogleLamp)
        .op("toogleLeftSignal", &A::toogleLeftSignal)
        .op("toogleRightSignal", &A::toogleRightSignal)
        .op("openLeftSignal", &A::openLeftSignal)
        .op("openRightSignal", &A::openRightSignal)
        .op("closeLeftSignal", &A::closeLeftSignal)
        .op("closeRightSignal", &A::closeRightSignal)
        .op("resetTrip", &A::resetTrip)
        .op("toogleMap", &A::toogleMap)
        .op("toogleMirror", &A::toogleMirror)
        .op("toogleDataConsole", &A::toogleDataConsole)
        .op("toogleCompass", &A::toogleCompass)
        .op("mapZoomIn", &A::mapZoomIn)
        .op("mapZoomOut", &A::mapZoomOut)
        .op("mapZoomReset", &A::mapZoomReset)
        .op("gearUp", &A::gearUp)
        .op("gearDown", &A::gearDown)
        .op("setGear", &A::setGear)
        .op("addFuelTarget", &A::addFuelTarget)
        .op("setFuelTarget", &A::setFuelTarget)
        .op("playStartEngineSound", &A::playStartEngineSound)
        .op("setGPSAngle", &A::setGPSAngle);
}

}  // namespace bd

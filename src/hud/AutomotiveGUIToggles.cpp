// The dashboard's toggles and setters: panel, headlights, indicators, side panels, map zoom,
// gears, fuel target and the map arrow. They only change flags and objects; the lamps, their
// sounds and the indicator tick follow in the frame update.
#include <algorithm>

#include "hud/AutomotiveGUI.h"
#include "hud/DisplayMsg.h"
#include "hud/SndPlayer.h"

namespace bd {

namespace {

void showOn(const Ref<DisplayMsg>& line, const char* text) {
    if (DisplayMsg* msg = line.get()) msg->displayMsg(text, 5);
}

// Flips a side panel (which must be present) and reports its new state.
bool flipPanel(GameObject& panel) {
    panel.setActive(!panel.activeSelf());
    return panel.activeSelf();
}

}  // namespace

void AutomotiveGUI::toogleHud() {
    SndPlayer::playClick();
    RectTransform* panel = carPanel.get();
    if (!panel) return;
    GameObject& obj = panel->gameObject();
    obj.setActive(!obj.activeSelf());
    if (obj.activeSelf()) {
        if (!isActive) ResetHud();
    } else {
        isActive = false;
        if (current == this) current = nullptr;
        DisplayMsg::show("Hud Disabled", 5);
    }
}

void AutomotiveGUI::toogleLamp() {
    lampIsOn = !lampIsOn;
    showOn(consoleMsg, lampIsOn ? "Lights ON" : "Lights OFF");
}

void AutomotiveGUI::toogleLeftSignal() {
    turnLeftIsOn = !turnLeftIsOn;
}

void AutomotiveGUI::toogleRightSignal() {
    turnRightIsOn = !turnRightIsOn;
}

void AutomotiveGUI::openLeftSignal() {
    turnLeftIsOn = true;
}

void AutomotiveGUI::openRightSignal() {
    turnRightIsOn = true;
}

void AutomotiveGUI::closeLeftSignal() {
    turnLeftIsOn = false;
}

void AutomotiveGUI::closeRightSignal() {
    turnRightIsOn = false;
}

void AutomotiveGUI::resetTrip() {
    trip = 0;
    showOn(consoleMsg, "Trip Reset");
    SndPlayer::play(7);
}

void AutomotiveGUI::toogleMap() {
    // A missing panel has no state to report: nothing happens.
    GameObject* panel = mapGUI.get();
    if (!panel) return;
    showOn(consoleMsg, flipPanel(*panel) ? "GPS Map ON" : "GPS Map OFF");
    SndPlayer::play(7);
}

void AutomotiveGUI::toogleMirror() {
    // A missing panel has no state to report: nothing happens.
    GameObject* panel = mirrorGUI.get();
    if (!panel) return;
    showOn(consoleMsg, flipPanel(*panel) ? "Rear Mirror ON" : "Rear Mirror OFF");
    SndPlayer::play(7);
}

void AutomotiveGUI::toogleDataConsole() {
    // A missing panel has no state to report: nothing happens.
    GameObject* panel = dataConsoleGUI.get();
    if (!panel) return;
    showOn(consoleMsg, flipPanel(*panel) ? "DataConsole ON" : "DataConsole OFF");
    SndPlayer::play(7);
}

void AutomotiveGUI::toogleCompass() {
    // A missing panel has no state to report: nothing happens.
    GameObject* panel = compassGUI.get();
    if (!panel) return;
    showOn(consoleMsg, flipPanel(*panel) ? "Compass ON" : "Compass OFF");
    SndPlayer::play(7);
}

void AutomotiveGUI::mapZoomIn() {
    if (Camera* cam = mapCam.get()) {
        cam->orthographicSize =
            std::clamp(cam->orthographicSize - kMapZoomStep, kMapZoomMin, kMapZoomMax);
    }
}

void AutomotiveGUI::mapZoomOut() {
    if (Camera* cam = mapCam.get()) {
        cam->orthographicSize =
            std::clamp(cam->orthographicSize + kMapZoomStep, kMapZoomMin, kMapZoomMax);
    }
}

void AutomotiveGUI::mapZoomReset() {
    if (Camera* cam = mapCam.get()) cam->orthographicSize = kMapZoomReset;
}

void AutomotiveGUI::gearUp() {
    gearIndex = std::max(0, std::min(gearIndex + 1, static_cast<int>(gears.size()) - 1));
}

void AutomotiveGUI::gearDown() {
    gearIndex = std::max(gearIndex - 1, 0);
}

void AutomotiveGUI::setGear(int index) {
    gearIndex = index <= 0 ? 0 : std::max(0, std::min(index, static_cast<int>(gears.size()) - 1));
}

void AutomotiveGUI::addFuelTarget(float amount) {
    fuelTarget += amount;
}

void AutomotiveGUI::setFuelTarget(float amount) {
    fuelTarget = amount;
}

void AutomotiveGUI::playStartEngineSound() {
    SndPlayer::play(3);
}

void AutomotiveGUI::setGPSRotation(const Quat& rotation) {
    if (GameObject* gps = carGPS ? &carGPS->gameObject() : nullptr) {
        gps->setLocalEulerAngles({0, 0, -eulerAngles(rotation).y});
    }
}

void AutomotiveGUI::setGPSAngle(float angle) {
    if (GameObject* gps = carGPS ? &carGPS->gameObject() : nullptr) {
        gps->setLocalEulerAngles({0, 0, angle});
    }
}

}  // namespace bd

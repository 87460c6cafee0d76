// The dashboard's frame update: keyboard shortcuts, the shown gear, and the lamps with their
// messages and sounds, then the indicator tick.
#include <algorithm>

#include "hud/AutomotiveGUI.h"
#include "hud/ColorImg.h"
#include "hud/DisplayMsg.h"
#include "hud/SndPlayer.h"
#include "menus/MenuNavigator.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace bd {

namespace {

bool pressed(const std::string& key) {
    return !key.empty() && Input::getKeyDown(key);
}

// Brings a lamp's own flag to `on`; true when it changed. The lamp's own flag is compared,
// not its visibility: a lamp hidden with its panel would otherwise differ every frame,
// repeating its message and sound and letting one indicator lock out the other.
bool switchLamp(GameObject& lamp, bool on) {
    if (lamp.activeSelf() == on) return false;
    lamp.setActive(on);
    return true;
}

}  // namespace

void AutomotiveGUI::update() {
    if (waitInit > 0) return;
    // A window open over the view (pause, settings, results, dialogs) takes the keys.
    if (useKeys && !MenuNavigator::holdsKeys()) handleKeys();
    updateGear();
    updateLamps();
    updateIndicatorTick();
}

void AutomotiveGUI::handleKeys() {
    if (pressed(lampKey)) toogleLamp();
    if (pressed(leftSignalKey)) turnLeftIsOn = !turnLeftIsOn;
    if (pressed(rightSignalKey)) turnRightIsOn = !turnRightIsOn;
    if (pressed(resetTripKey)) resetTrip();
    if (pressed(toogleMapKey)) toogleMap();
    if (pressed(toogleMirrorKey)) toogleMirror();
    if (pressed(toogleDataConsoleKey)) toogleDataConsole();
    if (pressed(toogleCompassKey)) toogleCompass();
    if (pressed(mapZoomOutKey)) mapZoomOut();
    if (pressed(mapZoomInKey)) mapZoomIn();
    if (pressed(mapZoomResetKey)) mapZoomReset();
    if (pressed(gearUpKey)) gearUp();
    if (pressed(gearDownKey)) gearDown();
}

void AutomotiveGUI::updateGear() {
    if (autoGear) {
        if (speed < -1) {
            gearIndex = 0;
        } else if (speed > -1 && speed < 1) {
            gearIndex = 1;
        } else {
            gearIndex = 2;
        }
    }
    if (gearIndex == gear) return;
    gear = gearIndex;
    if (Text* txt = gearTxt.get(); txt && gear >= 0 && gear < static_cast<int>(gears.size())) {
        txt->setText(gears[gear]);
    }
    SndPlayer::play(7);
}

void AutomotiveGUI::updateLamps() {
    if (GameObject* lamp = fuelLight.get()) {
        if (switchLamp(*lamp, fuelIsOn) && fuelIsOn) {
            if (DisplayMsg* msg = consoleMsg.get()) msg->displayMsg("Bingo Fuel", 5);
            SndPlayer::play(4);
        }
    }
    if (GameObject* lamp = lampLight.get()) {
        if (switchLamp(*lamp, lampIsOn)) {
            switchBacklight(lampIsOn);
            SndPlayer::play(4);
        }
    }
    switchHeadLights();
    if (GameObject* lamp = temperatureLight.get()) {
        if (switchLamp(*lamp, temperatureIsOn) && temperatureIsOn) {
            if (DisplayMsg* msg = consoleMsg.get()) msg->displayMsg("Engine Overheating", 5);
            SndPlayer::play(4);
        }
    }
    // Only one indicator at a time: switching one on turns the other off.
    if (GameObject* lamp = turnLeftLight.get(); lamp && lamp->activeSelf() != turnLeftIsOn) {
        if (turnRightIsOn) {
            turnRightIsOn = false;
            if (GameObject* other = turnRightLight.get()) other->setActive(false);
        }
        if (switchLamp(*lamp, turnLeftIsOn)) SndPlayer::play(5);
    }
    if (GameObject* lamp = turnRightLight.get(); lamp && lamp->activeSelf() != turnRightIsOn) {
        if (turnLeftIsOn) {
            turnLeftIsOn = false;
            if (GameObject* other = turnLeftLight.get()) other->setActive(false);
        }
        if (switchLamp(*lamp, turnRightIsOn)) SndPlayer::play(5);
    }
}

// The bus's headlamps follow the headlights' flag itself, whether or not the panel has a lamp
// symbol for it.
void AutomotiveGUI::switchHeadLights() {
    Material* lamps = headLights.get();
    if (!lamps || lamps->isEmissionEnabled() == lampIsOn) return;
    if (lampIsOn) {
        lamps->enableEmission();
    } else {
        lamps->disableEmission();
    }
}

void AutomotiveGUI::switchBacklight(bool on) {
    for (ColorImg* img : world().findObjectsOfType<ColorImg>(false)) img->setColor(on ? 1 : 0);
}

// The tick runs on the master sound player's own source: its clip is slot 6 while an
// indicator is on (the scene makes the source repeat it), and none otherwise.
void AutomotiveGUI::updateIndicatorTick() {
    SndPlayer* player = SndPlayer::current;
    AudioSource* source = player ? player->som.get() : nullptr;
    if (!source) return;
    if (turnLeftIsOn || turnRightIsOn) {
        if (!source->clip && player->sounds.size() > 6 && player->sounds[6]) {
            source->clip = player->sounds[6];
            source->play();
        }
    } else if (source->clip) {
        source->clip.reset();
        source->play();  // with no clip this stops the tick and leaves one-shots alone
    }
}

}  // namespace bd

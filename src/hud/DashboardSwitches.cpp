/*
 * Forwards each switch to the dashboard that the game manager reports at that moment. The
 * dashboard is looked up again on each press and not stored here, so a different one needs no
 * update in this class. The whole-panel switch also deals with the message line.
 */
#include "hud/DashboardSwitches.h"

#include "hud/AutomotiveGUI.h"
#include "level/GameManager.h"
#include "platform/ui/RectTransform.h"

namespace bd {

// The result can be null, so each caller tests it before use.
AutomotiveGUI* DashboardSwitches::dashboard() const {
    return GameManager::ins ? GameManager::ins->dashboard() : nullptr;
}

void DashboardSwitches::toogleLamp() {
    if (AutomotiveGUI* d = dashboard()) d->toogleLamp();
}
void DashboardSwitches::toogleLeftSignal() {
    if (AutomotiveGUI* d = dashboard()) d->toogleLeftSignal();
}
void DashboardSwitches::toogleRightSignal() {
    if (AutomotiveGUI* d = dashboard()) d->toogleRightSignal();
}
void DashboardSwitches::toogleMap() {
    if (AutomotiveGUI* d = dashboard()) d->toogleMap();
}
void DashboardSwitches::toogleMirror() {
    if (AutomotiveGUI* d = dashboard()) d->toogleMirror();
}
void DashboardSwitches::toogleDataConsole() {
    if (AutomotiveGUI* d = dashboard()) d->toogleDataConsole();
}
void DashboardSwitches::toogleCompass() {
    if (AutomotiveGUI* d = dashboard()) d->toogleCompass();
}
void DashboardSwitches::toogleHud() {
    AutomotiveGUI* d = dashboard();
    if (!d) return;
    d->toogleHud();
    // The panel's state is read after the switch, so the line is emptied when the panel is now on
    // and left alone when it is off. Read before the switch, the test would see the old state.
    RectTransform* panel = d->carPanel.get();
    DisplayMsg* line = messageLine.get();
    if (panel && panel->gameObject().activeSelf() && line) line->displayMsg("");
}

void DashboardSwitches::describe(Describe<DashboardSwitches>& d) {
    using S = DashboardSwitches;
    d.field("messageLine", &S::messageLine)
        .op("toogleLamp", &S::toogleLamp)
        .op("toogleLeftSignal", &S::toogleLeftSignal)
        .op("toogleRightSignal", &S::toogleRightSignal)
        .op("toogleMap", &S::toogleMap)
        .op("toogleMirror", &S::toogleMirror)
        .op("toogleDataConsole", &S::toogleDataConsole)
        .op("toogleCompass", &S::toogleCompass)
        .op("toogleHud", &S::toogleHud);
}

}  // namespace bd

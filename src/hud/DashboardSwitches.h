#pragma once
// The dashboard's switches for touch players, on the level's screen: lights, indicators, the
// side panels (map, mirror, data console, compass) and the whole panel. Each operation calls
// the same operation of the level bus's dashboard that its keyboard shortcut calls; with no
// bus or no dashboard yet it does nothing.
#include "hud/DisplayMsg.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class AutomotiveGUI;

class DashboardSwitches : public Component {
public:
    // The line that says "Hud Disabled" while the panel is hidden; cleared when it returns.
    Ref<DisplayMsg> messageLine;

    void toogleLamp();
    void toogleLeftSignal();
    void toogleRightSignal();
    void toogleMap();
    void toogleMirror();
    void toogleDataConsole();
    void toogleCompass();
    void toogleHud();

    static void describe(Describe<DashboardSwitches>& d);

private:
    // The bus's own dashboard, which stays the one to switch while its panel is hidden.
    AutomotiveGUI* dashboard() const;
};

}  // namespace bd

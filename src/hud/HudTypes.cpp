/*
 * Ties each dashboard component class to the string under which the registry knows it, in one
 * function that has to run before those names are looked up. The class headers are included
 * because the registration templates are instantiated here with the concrete types.
 */
#include "hud/HudTypes.h"

#include "hud/ArrowIndicator.h"
#include "hud/AutomotiveGUI.h"
#include "hud/CameraScreen.h"
#include "hud/CircleIndicator.h"
#include "hud/ColorImg.h"
#include "hud/ColorTxt.h"
#include "hud/CompassBar.h"
#include "hud/DashboardSwitches.h"
#include "hud/DashboardUnits.h"
#include "hud/DisplayMsg.h"
#include "hud/FlashImg.h"
#include "hud/GaugeArt.h"
#include "hud/MapStopMarks.h"
#include "hud/NeedleIndicator.h"
#include "hud/PointerIndicator.h"
#include "hud/RollDigitIndicator.h"
#include "hud/ScaleTransform.h"
#include "hud/SndPlayer.h"
#include "hud/SynchStatus.h"
#include "hud/ToogleImg.h"
#include "hud/UpdateFill.h"
#include "hud/UpdateString.h"

namespace bd {

void registerHudTypes() {
    // The strings are keys shared with scene data and are independent of the C++ names: renaming a
    // class leaves its key valid, while changing a key, even an odd spelling such as "ToogleImg",
    // breaks data that uses it.
    Registry::add<AutomotiveGUI>("AutomotiveGUI");
    Registry::add<MapStopMarks>("MapStopMarks");
    Registry::add<DashboardUnits>("DashboardUnits");
    Registry::add<PointerIndicator>("PointerIndicator");
    Registry::add<NeedleIndicator>("NeedleIndicator");
    Registry::add<ArrowIndicator>("ArrowIndicator");
    Registry::add<CircleIndicator>("CircleIndicator");
    Registry::add<RollDigitIndicator>("RollDigitIndicator");
    Registry::add<CompassBar>("CompassBar");
    Registry::add<UpdateFill>("UpdateFill");
    Registry::add<ColorTxt>("ColorTxt");
    Registry::add<ColorImg>("ColorImg");
    Registry::add<FlashImg>("FlashImg");
    Registry::add<ScaleTransform>("ScaleTransform");
    Registry::add<UpdateString>("UpdateString");
    Registry::add<SynchStatus>("SynchStatus");
    Registry::add<ToogleImg>("ToogleImg");
    Registry::add<DisplayMsg>("DisplayMsg");
    Registry::add<SndPlayer>("SndPlayer");
    Registry::add<GaugeArt>("GaugeArt");
    Registry::add<CameraScreen>("CameraScreen");
    Registry::add<DashboardSwitches>("DashboardSwitches");
}

}  // namespace bd

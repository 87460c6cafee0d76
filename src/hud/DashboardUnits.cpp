#include "hud/DashboardUnits.h"

#include <cmath>

#include "hud/AutomotiveGUI.h"
#include "hud/GaugeArt.h"
#include "hud/RollDigitIndicator.h"
#include "vehicle/WheelDrive.h"

namespace bd {

void DashboardUnits::awake() {
    if (AutomotiveGUI* gui = dashboard.get()) {
        kmhMaxSpeed = gui->maxSpeed;
        kmhTripAmplitude = gui->tripAmplitude;
    }
    kmhRedFrom = speedDial ? speedDial->redFrom : 0;
    kmhDrumFactors.clear();
    for (const auto& drum : odometerDrums) kmhDrumFactors.push_back(drum ? drum->factor : 0);
    showUnit(chosenUnit());
}

void DashboardUnits::update() {
    const int unit = chosenUnit();
    if (unit != speedDisplay) showUnit(unit);
}

// The bus this panel rides on decides (it reads the stored setting when it starts, and the
// settings window changes it); a panel on no bus stays in km/h, as it is laid out.
int DashboardUnits::chosenUnit() const {
    const WheelDrive* bus = gameObject().getComponentInParent<WheelDrive>();
    return bus && bus->speedDisplay == mph ? mph : kmh;
}

void DashboardUnits::showUnit(int display) {
    const bool inMph = display == mph;
    const float speedFactor = inMph ? kMilesPerKm : 1;
    const float tripFactor = inMph ? kFeetPerMetre : 1;
    // Odometer digits per trip unit: a mile is 5280 feet where a kilometre is 1000 metres.
    const float drumFactor = inMph ? 1000 / kFeetPerMile : 1;

    if (AutomotiveGUI* gui = dashboard.get()) {
        gui->maxSpeed = kmhMaxSpeed * speedFactor;
        // The trip goes on from where it was, counted in the new unit.
        const float oldAmplitude = gui->tripAmplitude;
        gui->tripAmplitude = kmhTripAmplitude * tripFactor;
        if (oldAmplitude != 0 && speedDisplay != 0) {
            gui->trip *= gui->tripAmplitude / oldAmplitude;
            gui->tripOffSet *= gui->tripAmplitude / oldAmplitude;
        }
    }
    for (std::size_t i = 0; i < odometerDrums.size() && i < kmhDrumFactors.size(); ++i) {
        if (RollDigitIndicator* drum = odometerDrums[i].get()) {
            drum->factor = kmhDrumFactors[i] * drumFactor;
        }
    }
    if (Text* t = speedUnitTxt.get()) t->setText(inMph ? "mph" : "km/h");
    if (Text* t = odometerUnitTxt.get()) t->setText(inMph ? "mi" : "km");
    if (Text* t = tripLabelTxt.get()) t->setText(inMph ? "TRIP ft" : "TRIP m");
    paintDial(kmhMaxSpeed * speedFactor, kmhRedFrom * speedFactor);
    speedDisplay = display;
}

// The numbered ticks are 10, 20 or 50 units apart, the closest that leaves at most nine steps,
// with a small tick half-way.
void DashboardUnits::paintDial(float fullScale, float redFrom) {
    GaugeArt* dial = speedDial.get();
    if (!dial || fullScale <= 0) return;
    float step = 10;
    for (float s : {10.0f, 20.0f, 50.0f}) {
        step = s;
        if (std::floor(fullScale / s + 1e-3f) <= 9) break;
    }
    dial->minValue = 0;
    dial->maxValue = fullScale;
    dial->majorStep = step;
    dial->minorStep = step / 2;
    dial->redFrom = redFrom;
    dial->repaint();
}

void DashboardUnits::describe(Describe<DashboardUnits>& d) {
    using U = DashboardUnits;
    d.field("dashboard", &U::dashboard)
        .field("speedDial", &U::speedDial)
        .field("speedUnitTxt", &U::speedUnitTxt)
        .field("odometerUnitTxt", &U::odometerUnitTxt)
        .field("tripLabelTxt", &U::tripLabelTxt)
        .field("odometerDrums", &U::odometerDrums)
        .field("speedDisplay", &U::speedDisplay)
        .op("showUnit", &U::showUnit);
}

}  // namespace bd

#pragma once
// Shows the bus dashboard in the unit the player chose for speeds (the bus's `speedDisplay`:
// 1 km/h, 2 mph). The panel is laid out in km/h; in mph the speedometer's full scale
// (`AutomotiveGUI.maxSpeed`) is 0.621 times the km/h one, so the revolutions, the fuel use and
// the temperature that follow from speed ÷ full scale are the same in both units. The dial's
// numerals and red zone are painted for the unit, the unit texts say it, the trip counts metres
// or feet and the odometer drums show kilometres or miles. It follows the bus's unit each
// frame, so a change in the settings shows at once.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace bd {

class AutomotiveGUI;
class GaugeArt;
class RollDigitIndicator;

class DashboardUnits : public Component {
public:
    static constexpr int kmh = 1;
    static constexpr int mph = 2;
    static constexpr float kMilesPerKm = 0.621f;  // as the bus converts its speeds
    static constexpr float kFeetPerMetre = 3.28084f;
    static constexpr float kFeetPerMile = 5280;

    Ref<AutomotiveGUI> dashboard;
    Ref<GaugeArt> speedDial;                             // its scale ends at the full scale
    Ref<Text> speedUnitTxt;                              // "km/h" or "mph"
    Ref<Text> odometerUnitTxt;                           // "km" or "mi"
    Ref<Text> tripLabelTxt;                              // "TRIP m" or "TRIP ft"
    std::vector<Ref<RollDigitIndicator>> odometerDrums;  // factors set for metres into km
    int speedDisplay = 0;                                // the unit shown; 0 before the first

    // The panel's km/h values, read when created.
    float kmhMaxSpeed = 0;
    float kmhRedFrom = 0;
    float kmhTripAmplitude = 0;
    std::vector<float> kmhDrumFactors;

    void showUnit(int display);

    static void describe(Describe<DashboardUnits>& d);

protected:
    void awake() override;
    void update() override;

private:
    int chosenUnit() const;
    void paintDial(float fullScale, float redFrom);
};

}  // namespace bd

#pragma once
// The bus dashboard. It sits below the bus, measures the bus's motion every physics step
// (position and rotation samples), turns it into smoothed gauge values (heading, speed, trip,
// G-force), runs a small engine model (revolutions, engine sound pitch, fuel use, coolant
// temperature) and drives the gauge widgets with the results. Every frame it handles the
// keyboard shortcuts, picks the shown gear and switches the warning and indicator lamps with
// their messages and sounds.
//
// The tank lives here: `fuelTarget` (0..1) is drained by the engine model and read or written
// by the level controller, the bus, secrets and the simple chase camera.
//
// Each value channel has a switch (`useX`), an amplitude into display units, an offset, a
// smoothing factor per step and optional output widgets.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bd {

class DisplayMsg;
class CompassBar;
class RollDigitIndicator;
class PointerIndicator;
class CircleIndicator;
class MoveObject;

class AutomotiveGUI : public Component {
public:
    // The dashboard that is running; null while the panel is switched off.
    static AutomotiveGUI* current;

    // General and panels.
    bool isActive = false;
    std::string activeMsg = "Engine On";
    Ref<GameObject> car;  // the measured object; the main camera when unset
    bool unParentMapCam = false;
    Ref<RectTransform> carPanel;
    Ref<DisplayMsg> consoleMsg;
    Ref<GameObject> mapCamObj;
    Ref<GameObject> mapGUI;
    Ref<GameObject> mirrorGUI;
    Ref<GameObject> dataConsoleGUI;
    Ref<GameObject> compassGUI;
    Ref<GameObject> lampLight;
    Ref<GameObject> turnLeftLight;
    Ref<GameObject> turnRightLight;
    Ref<GameObject> temperatureLight;
    Ref<GameObject> fuelLight;
    std::shared_ptr<Material> headLights;  // the bus's headlamps: they shine while lampIsOn

    // Heading.
    bool useHeading = true;
    float headingAmplitude = 1;
    float headingOffSet = 0;
    float headingFilterFactor = 0.1f;
    Ref<RectTransform> carGPS;      // map arrow, turned by -heading
    Ref<RectTransform> compassHSI;  // compass card, turned by +heading
    Ref<Text> headingTxt;
    Ref<CompassBar> compassBar;
    Ref<RollDigitIndicator> headingRollDigit;

    // Speed.
    bool useSpeed = true;
    float speedAmplitude = 10;  // the bus writes it every physics step
    float speedOffSet = 0;
    float speedFilterFactor = 0.25f;
    Ref<RollDigitIndicator> speedRollDigit;
    Ref<PointerIndicator> speedPointer;
    Ref<Text> speedTxt;
    Ref<Text> gearTxt;

    // Trip.
    bool useTrip = true;
    float tripAmplitude = 1;
    float tripOffSet = 0;
    Ref<RollDigitIndicator> tripRollDigit;
    Ref<PointerIndicator> tripPointer;
    Ref<Text> tripTxt;

    // G-force.
    bool useCarG = true;
    float carGAmplitude = 1;
    float maxHorizontalG = 1;
    float maxForwardG = 1;
    float carGFilterFactor = 0.125f;
    Ref<CircleIndicator> carGCircle;
    Ref<Text> carGTxt;
    Ref<Text> horizontalCarGTxt;
    Ref<Text> forwardCarGTxt;

    // Engine.
    bool useEngine = true;
    float maxRPM = 10000;
    float engineAmplitude = 10000;
    float engineOffSet = 0;
    float engineFilterFactor = 0.0125f;
    Ref<PointerIndicator> enginePointer;
    Ref<RollDigitIndicator> engineRollDigit;
    Ref<Text> engineTxt;

    // Fuel.
    bool useFuel = true;
    float maxFuel = 100;
    float fuelAmplitude = 100;
    float fuelFilterFactor = 0.0125f;
    Ref<PointerIndicator> fuelPointer;
    Ref<RollDigitIndicator> fuelRollDigit;
    Ref<Text> fuelTxt;
    Ref<Text> fuelFlowTxt;

    // Temperature.
    bool useTemperature = true;
    float temperatureAmplitude = 100;
    float temperatureOffSet = 0;
    float temperatureFilterFactor = 0.25f;
    Ref<RollDigitIndicator> temperatureRollDigit;
    Ref<PointerIndicator> temperaturePointer;
    Ref<Text> temperatureTxt;

    // Sources, targets and thresholds.
    bool autoHeading = true;
    float headingTarget = 0;
    bool autoGear = true;
    int gearIndex = 2;
    std::vector<std::string> gears{"R", "N", "D"};
    bool autoSpeed = true;
    float speedTarget = 0;
    float maxSpeed = 100;
    bool autoTrip = true;
    bool allowReverse = false;
    float tripTarget = 0;
    bool autoRPM = true;
    float engineTarget = 0.75f;
    float idleEngine = 800;
    float criticalEngine = 8000;
    Ref<AudioSource> EngineAS;
    float minPitch = 0.25f;
    float maxPitch = 2;
    bool autoTemperature = true;
    bool autoTempLight = true;
    float temperatureTarget = 0.5f;
    float maxTemperature = 100;
    float idleTemperature = 35;
    float criticalTemp = 75;
    float tempFlow = 1;
    bool autoFuelLight = true;
    float fuelTarget = 0.8f;
    float criticalFuel = 12.5f;
    float maxfuelFlow = 1;
    float idlefuelFlow = 0.25f;

    // Lamp states.
    bool lampIsOn = false;
    bool turnLeftIsOn = false;
    bool turnRightIsOn = false;
    bool temperatureIsOn = false;
    bool fuelIsOn = false;

    // Keyboard shortcuts (key names as the input reports them).
    bool useKeys = true;
    std::string lampKey = "F";
    std::string leftSignalKey = "Q";
    std::string rightSignalKey = "E";
    std::string resetTripKey = "R";
    std::string toogleMapKey = "M";
    std::string mapZoomInKey = "=";
    std::string mapZoomOutKey = "-";
    std::string mapZoomResetKey = "Backspace";
    std::string toogleMirrorKey = "N";
    std::string toogleDataConsoleKey = "V";
    std::string toogleCompassKey = "C";
    std::string gearUpKey = "PageUp";
    std::string gearDownKey = "PageDown";

    // Shown values.
    int gear = 0;
    float speed = 0;
    float trip = 0;
    float heading = 0;  // -360..360 exclusive; a negative heading is shown as heading + 360
    float engine = 0;
    float fuel = 0;
    float fuelFlow = 0;  // fuel used in the last step, tank fractions x 100
    float temperature = 0;
    Vec3 carGForce{0, 0, 0};  // x lateral, z longitudinal

    // Motion samples and working values.
    Vec3 currentPosition{0, 0, 0};
    Vec3 lastPosition{0, 0, 0};
    Vec3 relativeSpeed{0, 0, 0};
    Vec3 lastSpeed{0, 0, 0};
    Vec3 absoluteSpeed{0, 0, 0};
    Vec3 relativeAccel{0, 0, 0};
    Vec3 angularSpeed{0, 0, 0};  // rad/s in the bus's frame
    Quat currentRotation{1, 0, 0, 0};
    Quat lastRotation{1, 0, 0, 0};
    Quat deltaTemp{1, 0, 0, 0};
    float angleTemp = 0;
    Vec3 axisTemp{0, 0, 0};
    float engineReNormalized = 0;
    float fuelReNormalized = 0;
    Ref<MoveObject> mapCamScript;
    Ref<Camera> mapCam;
    int waitInit = 6;

    // Map zoom limits of the overhead camera's orthographic size.
    static constexpr float kMapZoomStep = 5;
    static constexpr float kMapZoomMin = 1;
    static constexpr float kMapZoomMax = 150;
    static constexpr float kMapZoomReset = 30;

    void ResetHud();

    // Toggles and setters.
    void toogleHud();
    void toogleLamp();
    void toogleLeftSignal();
    void toogleRightSignal();
    void openLeftSignal();
    void openRightSignal();
    void closeLeftSignal();
    void closeRightSignal();
    void resetTrip();
    void toogleMap();
    void toogleMirror();
    void toogleDataConsole();
    void toogleCompass();
    void mapZoomIn();
    void mapZoomOut();
    void mapZoomReset();
    void gearUp();
    void gearDown();
    void setGear(int index);
    void addFuelTarget(float amount);
    void setFuelTarget(float amount);
    void playStartEngineSound();
    void setGPSRotation(const Quat& rotation);
    void setGPSAngle(float angle);

    static void describe(Describe<AutomotiveGUI>& d);

protected:
    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    void fixedUpdate() override;
    void update() override;

private:
    void useCarFallback();
    void findMapCamera();
    bool gaugesMayRun() const;
    void sampleMotion(float dt);
    void updateHeading();
    void updateSpeed();
    void updateTrip(float dt);
    void updateEngine();
    void updateFuel(float dt);
    void updateTemperature(float dt);
    void updateCarG();
    void handleKeys();
    void updateGear();
    void updateLamps();
    void updateIndicatorTick();
    void switchBacklight(bool on);
    void switchHeadLights();
};

}  // namespace bd

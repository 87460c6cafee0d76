#pragma once
// The control panel of a kit car on the test track. Its levers are set by key bindings, one
// notch per press: throttle from full reverse pull (-1) to full on (1), steering from full
// left (-1) to full right (1), and a brake that stays on until it is released. Every physics
// step it hands the car its inputs again (the car turns its stored acceleration round in
// reverse), easing the car's steering and throttle towards the levers so a notch never
// jerks the car. Every frame it shows the car on its gauges: revolutions on a needle, the
// steering on a sliding arrow, the throttle as a fill, the gear as a text coloured for
// reverse, the speed and a brake lamp; a gauge that is not set is skipped.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class JControlledCar;
class NeedleIndicator;
class ArrowIndicator;
class UiImage;
class Text;
class ColorTxt;
class ToogleImg;

class KitCarPanel : public Component {
public:
    Ref<JControlledCar> car;
    float throttleStep = 0.5f;  // one notch of the throttle lever
    float steerStep = 0.5f;     // one notch of the steering lever
    float throttleSpeed = 4;    // how fast the car's throttle follows its lever, per second
    float steerSpeed = 3;       // how fast the car's steering follows its lever, per second

    // The levers.
    float throttle = 0;
    float steering = 0;
    bool brake = false;

    // The gauges.
    Ref<NeedleIndicator> revNeedle;
    Ref<ArrowIndicator> steerArrow;
    Ref<UiImage> throttleFill;
    Ref<Text> gearText;
    Ref<ColorTxt> gearColor;  // colour 0 in the forward gears, 1 in reverse
    Ref<Text> speedText;
    Ref<ToogleImg> brakeLamp;

    void throttleUp();
    void throttleDown();
    void steerLeft();
    void steerRight();
    void centre();
    void stop();  // throttle and steering back to zero
    void toggleBrake();

    // What the car is given this step.
    float appliedThrottle() const { return appliedThrottle_; }
    float appliedSteering() const { return appliedSteering_; }

    static void describe(Describe<KitCarPanel>& d);

protected:
    void fixedUpdate() override;
    void update() override;

private:
    float appliedThrottle_ = 0;
    float appliedSteering_ = 0;
};

}  // namespace bd

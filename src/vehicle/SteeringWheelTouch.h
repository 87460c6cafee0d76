#pragma once
// The on-screen steering wheel: the player grabs the image and turns it around its centre
// like a real wheel, through more than a full turn. It keeps the wheel angle in degrees
// (positive = turned right, clockwise), draws the image at that angle, springs back to
// straight at `wheelReleasedSpeed` when let go, and offers the angle as a steering value.
// Its centre on screen is found again whenever the screen's size changes (F11, a resize, a
// turned phone), so a clockwise drag always steers right.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace bd {

class RectTransform;

class SteeringWheelTouch : public Component, public PointerHandler {
public:
    Ref<RectTransform> rect;  // the wheel image, found before the first update
    Vec2 centerPoint{0, 0};   // centre of the wheel on screen, pixels
    bool wheelBeingHeld = false;
    float wheelPrevAngle = 0;  // pointer direction at the previous event, 0...180
    float wheelAngle = 0;      // degrees; positive = turned right
    float smoothingFactor = 4;
    float maxSteeringAngleCar = 0;  // the bus's steering limit, copied on each press
    float maximumSteeringAngleDefault = 215;
    float maximumSteeringAngle = 215;  // current wheel angle limit
    float wheelReleasedSpeed = 400;    // degrees per second back to straight
    float steeringSensitivity = 1;

    // The angle as a fraction of its limit, -1...1; exactly 0 when the angle is 0.
    float getSteeringInput() const;
    float getSteeringWheelAngle() const { return wheelAngle / smoothingFactor; }
    void setWheelAngle(float angle, bool beingHeld);
    void OnControlSensitivityChanged(float value);
    void getcenterPoint();

    // Unsigned angle in degrees between the screen's up and the pointer's direction from the
    // centre: 0 straight up, 180 straight down.
    float directionAngle(Vec2 pointer) const;

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

    static void describe(Describe<SteeringWheelTouch>& d);

protected:
    void start() override;
    void update() override;

private:
    void dragTo(Vec2 pointer);

    Vec2 centreScreenSize_{0, 0};  // the screen size centerPoint was found at
};

// The wheel angle as a fraction of the wheel's limit, -1...1; 0 when either is 0.
float steeringFraction(float wheelAngle, float wheelLimit);

// The wheel's angle limit at a sensitivity on the slider (a value off it counts as the nearer
// end): the default limit at 1, one default more per unit below 1 and one less per unit above,
// so half the default at 1.5; above 1.5 it shrinks half as fast, so the top of the slider still
// leaves a quarter of the default to turn through.
float wheelLimitFor(float sensitivity, float defaultLimit);

}  // namespace bd

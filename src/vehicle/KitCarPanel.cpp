/*
 * Key bindings move the lever values, fixedUpdate eases a second, applied pair of values towards
 * them and hands those to the car, and update draws the gauges from the car and the levers. The
 * levers still move while no car is set, but nothing is driven or drawn.
 */
#include "vehicle/KitCarPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "hud/ArrowIndicator.h"
#include "hud/ColorTxt.h"
#include "hud/NeedleIndicator.h"
#include "hud/ToogleImg.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "vehicle/JControlledCar.h"

namespace bd {

namespace {
// Rounding to thousandths keeps repeated notches from gathering float error, so as many steps back
// as forward return to exactly 0. With a step of 0.5, presses go 0, 0.5, 1, and a further one is
// clamped to 1.
float notch(float lever, float step) {
    return std::clamp(std::round((lever + step) * 1000) / 1000, -1.0f, 1.0f);
}
}  // namespace

void KitCarPanel::throttleUp() {
    throttle = notch(throttle, throttleStep);
}
void KitCarPanel::throttleDown() {
    throttle = notch(throttle, -throttleStep);
}
void KitCarPanel::steerLeft() {
    steering = notch(steering, -steerStep);
}
void KitCarPanel::steerRight() {
    steering = notch(steering, steerStep);
}
void KitCarPanel::centre() {
    steering = 0;
}
// Only the levers jump to zero: the car's own throttle and steering still ease down in
// fixedUpdate, and the brake stays as it was.
void KitCarPanel::stop() {
    throttle = 0;
    steering = 0;
}
void KitCarPanel::toggleBrake() {
    brake = !brake;
}

void KitCarPanel::fixedUpdate() {
    JControlledCar* c = car.get();
    if (!c) return;
    const float dt = Time::fixedDeltaTime();
    // The limit is per step: at speed 4 and a step of 0.02 s the throttle moves by at most 0.08,
    // so a notch of 0.5 takes seven steps.
    appliedThrottle_ = moveTowards(appliedThrottle_, throttle, throttleSpeed * dt);
    appliedSteering_ = moveTowards(appliedSteering_, steering, steerSpeed * dt);
    c->setSteer(appliedSteering_);
    c->setAccel(appliedThrottle_);
    c->setBrake(brake);
}

void KitCarPanel::update() {
    JControlledCar* c = car.get();
    if (!c) return;
    if (NeedleIndicator* n = revNeedle.get()) n->setValue(c->currentRPM);
    // Shows the lever, not the eased steering, so the arrow answers a key press at once; full lock
    // is 100 either way.
    if (ArrowIndicator* a = steerArrow.get()) a->setValue(steering * 100);
    if (UiImage* f = throttleFill.get()) f->setFillAmount(std::abs(throttle));
    if (Text* g = gearText.get())
        g->text = c->currentGear == 0 ? "R" : std::to_string(c->currentGear);
    if (ColorTxt* gc = gearColor.get()) gc->setColor(c->currentGear == 0 ? 1 : 0);
    if (Text* s = speedText.get()) {
        // Metres per second times 3.6 gives km/h, so 10 reads 36; the absolute value keeps
        // reversing from showing a minus sign.
        s->text = std::to_string(static_cast<int>(std::round(std::abs(c->forwardSpeed()) * 3.6f))) +
                  " km/h";
    }
    if (ToogleImg* b = brakeLamp.get()) b->setImg(brake);
}

void KitCarPanel::describe(Describe<KitCarPanel>& d) {
    d.field("car", &KitCarPanel::car)
        .field("throttleStep", &KitCarPanel::throttleStep)
        .field("steerStep", &KitCarPanel::steerStep)
        .field("throttleSpeed", &KitCarPanel::throttleSpeed)
        .field("steerSpeed", &KitCarPanel::steerSpeed)
        .field("revNeedle", &KitCarPanel::revNeedle)
        .field("steerArrow", &KitCarPanel::steerArrow)
        .field("throttleFill", &KitCarPanel::throttleFill)
        .field("gearText", &KitCarPanel::gearText)
        .field("gearColor", &KitCarPanel::gearColor)
        .field("speedText", &KitCarPanel::speedText)
        .field("brakeLamp", &KitCarPanel::brakeLamp)
        .op("throttleUp", &KitCarPanel::throttleUp)
        .op("throttleDown", &KitCarPanel::throttleDown)
        .op("steerLeft", &KitCarPanel::steerLeft)
        .op("steerRight", &KitCarPanel::steerRight)
        .op("centre", &KitCarPanel::centre)
        .op("stop", &KitCarPanel::stop)
        .op("toggleBrake", &KitCarPanel::toggleBrake);
}

}  // namespace bd

/*
 * Turns pointer movement around the wheel's centre into a clamped wheel angle. A press stores the
 * pointer's direction, each drag adds the change since the previous event, and update springs a
 * released wheel back and draws it. All of this depends on centerPoint, which start measures and
 * update refreshes.
 */
#include "vehicle/SteeringWheelTouch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "level/GameManager.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "vehicle/InputManager.h"

namespace bd {

float SteeringWheelTouch::getSteeringInput() const {
    return steeringFraction(wheelAngle, maximumSteeringAngle);
}

// The bus's limit cancels out of angle x (car limit / wheel limit) / car limit; dividing by
// the wheel limit alone gives the same fraction without a 0/0 before the first press.
float steeringFraction(float wheelAngle, float wheelLimit) {
    if (wheelAngle == 0 || wheelLimit == 0) return 0;
    return wheelAngle / wheelLimit;
}

float wheelLimitFor(float sensitivity, float defaultLimit) {
    float s = std::clamp(sensitivity, kSteeringSensitivityMin, kSteeringSensitivityMax);
    // With a default of 215, sensitivity 1 gives 215 and 1.5 gives 107.5. Both formulas give a
    // half at 1.5, so the limit does not jump where they meet.
    float share = s <= 1.5f ? 2 - s : 0.5f - (s - 1.5f) * 0.5f;
    return std::max(defaultLimit * share, 0.0f);
}

void SteeringWheelTouch::setWheelAngle(float angle, bool beingHeld) {
    wheelAngle = angle;
    wheelBeingHeld = beingHeld;
}

void SteeringWheelTouch::OnControlSensitivityChanged(float value) {
    steeringSensitivity = value;
    maximumSteeringAngle = wheelLimitFor(steeringSensitivity, maximumSteeringAngleDefault);
}

void SteeringWheelTouch::start() {
    OnControlSensitivityChanged(savedSteeringSensitivity());
    // The rectangle has to be found first, since getcenterPoint returns without measuring when
    // there is none.
    rect = gameObject().getComponent<RectTransform>();
    getcenterPoint();
}

void SteeringWheelTouch::getcenterPoint() {
    if (!rect) return;
    Vec3 corners[4];
    rect->getWorldCorners(corners);
    Vec2 c0 = worldToScreenPoint(corners[0]);
    Vec2 c2 = worldToScreenPoint(corners[2]);
    // Corner 0 supplies the left and bottom edges and corner 2 the right and top ones, so the
    // centre lies half a width right of x and half a height below y.
    float x = c0.x, y = c2.y;
    float width = c2.x - c0.x, height = c2.y - c0.y;
    centerPoint = {x + width * 0.5f, y - height * 0.5f};
    centreScreenSize_ = {float(Screen::width()), float(Screen::height())};
}

float SteeringWheelTouch::directionAngle(Vec2 pointer) const {
    Vec2 d = pointer - centerPoint;
    Vec2 up{0, 1};
    float lengths = std::sqrt(glm::dot(d, d) * glm::dot(up, up));
    // A pointer right on the centre has no direction, and dividing by its length would fail.
    if (lengths < 1e-15f) return 0;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    float cosine = std::clamp(glm::dot(up, d) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * 57.29578f;
}

void SteeringWheelTouch::onPointerDown(const PointerEvent& e) {
    if (GameManager::ins) maxSteeringAngleCar = GameManager::ins->maxSteeringAngle;
    wheelBeingHeld = true;
    // Measuring starts from where the finger lands, so grabbing the wheel does not turn it.
    wheelPrevAngle = directionAngle(e.position);
}

void SteeringWheelTouch::onDrag(const PointerEvent& e) {
    dragTo(e.position);
}

void SteeringWheelTouch::onPointerUp(const PointerEvent& e) {
    dragTo(e.position);
    wheelBeingHeld = false;
}

void SteeringWheelTouch::dragTo(Vec2 pointer) {
    float a = directionAngle(pointer);
    // Within 20 pixels of the centre a tiny movement swings the direction widely, so the angle is
    // left alone there. The previous direction is still updated below, so coming out of that
    // circle causes no jump.
    if (glm::length(pointer - centerPoint) > 20) {
        float delta = a - wheelPrevAngle;
        // The direction angle is unsigned, so the side decides the sign. Clockwise on the right
        // from 80 to 90 adds 10; clockwise on the left from 90 to 80 has a change of -10, which is
        // subtracted and adds 10 too.
        if (pointer.x > centerPoint.x) {
            wheelAngle += delta;
        } else {
            wheelAngle -= delta;
        }
    }
    wheelPrevAngle = a;
    wheelAngle = std::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
}

void SteeringWheelTouch::update() {
    Vec2 screen{float(Screen::width()), float(Screen::height())};
    if (rect && screen != centreScreenSize_) getcenterPoint();
    if (!InputManager::ins || InputManager::ins->controlType != 2) return;
    float smallest = 8 * std::numeric_limits<float>::min();
    bool nearZero = std::fabs(wheelAngle) < std::max(1e-6f * std::fabs(wheelAngle), smallest);
    if (!wheelBeingHeld && !nearZero) {
        float r = wheelReleasedSpeed * Time::deltaTime();
        // At 400 degrees per second and a frame of 0.02 s the wheel returns 8 degrees; from 5 it
        // stops at 0 and does not swing over to -3.
        if (std::fabs(r) > std::fabs(wheelAngle)) {
            wheelAngle = 0;
        } else {
            wheelAngle -= wheelAngle > 0 ? r : -r;
        }
    }
    // A positive turn about z is counter-clockwise on screen, hence the minus for a wheel turned
    // right.
    gameObject().setLocalEulerAngles({0, 0, -wheelAngle});
}

void SteeringWheelTouch::describe(Describe<SteeringWheelTouch>& d) {
    d.field("wheelAngle", &SteeringWheelTouch::wheelAngle)
        .field("smoothingFactor", &SteeringWheelTouch::smoothingFactor)
        .field("maximumSteeringAngleDefault", &SteeringWheelTouch::maximumSteeringAngleDefault)
        .field("wheelReleasedSpeed", &SteeringWheelTouch::wheelReleasedSpeed)
        .op("OnControlSensitivityChanged", &SteeringWheelTouch::OnControlSensitivityChanged)
        .op("getcenterPoint", &SteeringWheelTouch::getcenterPoint);
}

}  // namespace bd

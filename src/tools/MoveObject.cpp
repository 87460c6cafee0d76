/*
 * Brings one object to another's position and rotation, at once or by a fraction of the remaining
 * way each frame. The smooth path then measures the distance and angle left and, once both are
 * within their limits, runs the action list or switches the own object off. hasFinished makes that
 * happen once until the component is enabled again or moveObj is found missing.
 */
#include "tools/MoveObject.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace bd {

void MoveObject::onEnable() {
    if (gameObject().activeInHierarchy() && gameObject().activeSelf()) hasFinished = false;
}

// The goal: the target's position plus the offset along the own object's axes.
Vec3 MoveObject::goal() const {
    const GameObject& self = gameObject();
    const GameObject* target = toObj ? toObj.get() : &self;
    return target->position() + positionOffSet.x * self.right() + positionOffSet.y * self.up() +
           positionOffSet.z * self.forward();
}

// Needs a non-null moveObj; update() checks it before coming here.
void MoveObject::snapPosition() {
    moveObj->setPosition(goal());
}

void MoveObject::snapRotation() {
    const GameObject* target = toObj ? toObj.get() : &gameObject();
    moveObj->setRotation(target->rotation());
}

void MoveObject::update() {
    GameObject* moved = moveObj.get();
    if (!moved) {
        isMoving = false;
        hasFinished = false;
        gameObject().setActive(false);
        return;
    }
    // Without a target the own object becomes it, and stays stored, so the rotation step and run()
    // below can use toObj.
    if (!toObj) toObj = &gameObject();
    if (!isMoving) return;

    if (!smoothLook) {
        if (translate) snapPosition();
        if (rotate) snapRotation();
        // Instant mode leaves before the arrival test, so it neither sets hasFinished nor runs the
        // actions.
        return;
    }

    const float dt = Time::deltaTime();
    if (translate && translateFactor != 0) {
        // A factor of -1 means jump; other negative factors clamp to 0 and leave the position
        // unchanged.
        if (translateFactor == -1) {
            snapPosition();
        } else {
            moved->setPosition(lerp(moved->position(), goal(), clamp01(translateFactor * dt)));
        }
    }
    if (rotate && rotateFactor != 0) {
        if (rotateFactor == -1) {
            snapRotation();
        } else {
            // The clamped form turns by a fifth to four fifths of the remaining angle each frame:
            // factor 0.5 at 0.01 s gives 0.25, while factor 2 gives 1, cut to 0.8.
            const float t = clampRotateFactor ? std::clamp(rotateFactor * dt * 50, 0.2f, 0.8f)
                                              : clamp01(rotateFactor * dt);
            moved->setRotation(slerp(moved->rotation(), toObj->rotation(), t));
        }
    }

    if (!disableOnComplete && !runActionOnComplete) return;
    // Arrival is measured against the own object, not against the goal.
    const GameObject& self = gameObject();
    gap = translateGap < 0 ? 0 : distance(moved->position(), self.position());
    angle = rotateAngle < 0 ? 0 : angleBetween(moved->forward(), self.forward());
    if (hasFinished) return;
    // A negative limit made its measure 0 above, so that half passes at once; with both negative,
    // the first check counts as arrival.
    const bool arrived = (gap == 0 || gap <= translateGap) && (angle == 0 || angle <= rotateAngle);
    if (!arrived) return;
    if (snapGap) {
        if (translateFactor > 0) snapPosition();
        if (rotateFactor > 0) snapRotation();
    }
    hasFinished = true;
    if (runActionOnComplete) {
        run();
    } else if (disableOnComplete) {
        gameObject().setActive(false);
    }
}

// The target object's own entry in the list is kept for last: it is switched off after the
// list has run.
void MoveObject::run() {
    GameObject* target = toObj.get();
    // The flag stays set, so later runs switch the target off too.
    if (actions.run(target)) disableOnComplete = true;
    if (disableOnComplete && target) target->setActive(false);
}

void MoveObject::describe(Describe<MoveObject>& d) {
    using M = MoveObject;
    d.field("moveObj", &M::moveObj)
        .field("toObj", &M::toObj)
        .field("translate", &M::translate)
        .field("rotate", &M::rotate)
        .field("isMoving", &M::isMoving)
        .field("hasFinished", &M::hasFinished)
        .field("smoothLook", &M::smoothLook)
        .field("clampRotateFactor", &M::clampRotateFactor)
        .field("translateFactor", &M::translateFactor)
        .field("rotateFactor", &M::rotateFactor)
        .field("positionOffSet", &M::positionOffSet)
        .field("disableOnComplete", &M::disableOnComplete)
        .field("runActionOnComplete", &M::runActionOnComplete)
        .field("translateGap", &M::translateGap)
        .field("rotateAngle", &M::rotateAngle)
        .field("snapGap", &M::snapGap)
        .field("gap", &M::gap)
        .field("angle", &M::angle)
        .field("actions", &M::actions)
        .op("run", &M::run);
}

}  // namespace bd

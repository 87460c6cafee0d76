/*
 * Runs a boom through a four-step cycle held in `dir`: up, pause, down, pause. update() advances
 * it while the level runs, with swing() turning the pivot and angle() telling when an end is
 * reached. A collision or the end of the level calls stop(), after which the cycle does not
 * resume.
 */
#include "objectives/AutoBarrier.h"

#include <algorithm>
#include <cmath>

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"

namespace bd {

void AutoBarrier::start() {
    if (!pivot) pivot = gameObject().parent();
}

float AutoBarrier::angle() const {
    if (!pivot) return 0;
    float z = std::fmod(pivot->localEulerAngles().z, 360.0f);
    // fmod keeps the sign, so -18 becomes 342 and the limits can be compared on one scale.
    if (z < 0) z += 360;
    return z;
}

// Turns the pivot by `degrees` about its local z axis, its x and y angles kept.
void AutoBarrier::swing(float degrees) {
    Vec3 e = pivot->localEulerAngles();
    // At speed 0.2 a 0.02 s frame turns 90 x 0.004 = 0.36 degrees; the clamp caps one call at the
    // full `degrees`.
    e.z += degrees * std::clamp(Time::deltaTime() * speed, 0.0f, 1.0f);
    pivot->setLocalEulerAngles(e);
}

void AutoBarrier::update() {
    GameManager* gm = GameManager::ins;
    if (!gm) return;
    const GameState state = gm->gameState;
    if (state == GameState::LevelCompletedAnimation || state == GameState::LevelFailedAnimation) {
        stop();
        return;
    }
    if (state != GameState::Running || stopped || !pivot) return;
    const float now = Time::time();
    if (now < startTime) return;
    switch (dir) {
        case 1:
            swing(-90);
            if (angle() <= kOpenAngle) {
                dir = 2;
                waitTime = now + delay;
            }
            break;
        case 2:
            if (now > waitTime) dir = 3;
            break;
        case 3:
            swing(90);
            // The limit lies short of 360 because a full turn reads as 0 here and would fail this
            // test.
            if (angle() >= kClosedAngle) {
                dir = 4;
                waitTime = now + delay;
            }
            break;
        default:
            if (now > waitTime) dir = 1;
            break;
    }
}

void AutoBarrier::stop() {
    stopped = true;
    // Repeated calls do no harm, as update() makes one every frame during the end animations.
    if (auto* box = getComponent<BoxCollider>(); box && box->enabled()) box->setEnabled(false);
}

void AutoBarrier::onCollisionEnter(const Collision&) {
    stop();
}

void AutoBarrier::describe(Describe<AutoBarrier>& d) {
    d.field("startTime", &AutoBarrier::startTime)
        .field("delay", &AutoBarrier::delay)
        .field("speed", &AutoBarrier::speed)
        .field("dir", &AutoBarrier::dir)
        .field("stopped", &AutoBarrier::stopped)
        .op("stop", &AutoBarrier::stop);
}

}  // namespace bd

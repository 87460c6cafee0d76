/*
 * Moves the camera object after one of several points on the bus and lays a fading shake over the
 * result. initCameraTargets must run first: until it has picked a point through switchCamera,
 * updateCamera returns at once. After that fixedUpdate drives the outside views and lateUpdate the
 * driver view, both through updateCamera, so only one of them moves the camera for a given view.
 * The outside path eases, is pulled in front of walls and then aimed; the driver path bobs its
 * point and copies it. The last shake offset is kept so that the next step can take it off again.
 */
#include "cameras/DriftCamera.h"

#include <algorithm>
#include <cmath>

#include "level/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "vehicle/WheelDrive.h"

namespace bd {

namespace {

// Moves `from` toward `to` by the fraction t of the distance.
float approach(float from, float to, float t) {
    return from + (to - from) * t;
}

}  // namespace

void DriftCamera::awake() {
    activeCamIndex = 0;
}

void DriftCamera::start() {
    bobDir = 1;
    m_ShowingDriverView = false;
}

// Looks up the points by name, places the camera, prepares the bob and ends with switchCamera.
// That last call only steps the index, so it lands on view 1 because awake left the index at 0.
void DriftCamera::initCameraTargets() {
    GameManager* gm = GameManager::ins;
    GameObject* rig = gm && gm->bus ? gm->bus->gameObject().find("CamRig") : nullptr;
    if (!rig) {
        Log::warning("DriftCamera: the bus has no \"CamRig\"; the camera stays where it is");
        return;
    }
    lookAtTarget = rig->find("CamLookAtTarget");
    positionTarget = rig->find("CamPosition");
    driverView = rig->find("CamDriverPosition");
    leftView = rig->find("CamLeftPosition");
    rightView = rig->find("CamRightPosition");
    frontView = rig->find("CamFrontPosition");
    // Starting on the chase point spares the view a long glide from wherever the camera was
    // placed.
    if (positionTarget) gameObject().setPosition(positionTarget->position());
    if (driverView) defaultCamY = driverView->localPosition().y;
    maxBobY = defaultCamY + 0.015f;
    Random& random = Random::global();
    // The first peak lies 0.005 to 0.025 above the rest height, so the rise always has somewhere
    // to go.
    targetUP = maxBobY + random.range(-0.01f, 0.01f);
    bobSpeed = 0.5f + random.range(0.0f, 0.5f);
    switchCamera();
}

void DriftCamera::switchCamera() {
    activeCamIndex = activeCamIndex + 1;
    if (activeCamIndex > 5) activeCamIndex = 1;
    switch (activeCamIndex) {
        case 1:
            activeCam = positionTarget;
            break;
        case 2:
            activeCam = driverView;
            break;
        case 3:
            activeCam = leftView;
            break;
        case 4:
            activeCam = rightView;
            break;
        default:
            activeCam = frontView;
            break;
    }
    // The game manager gets a copy of the index, which RotateCamera reads to tell whether the
    // driver view is shown.
    if (GameManager::ins) GameManager::ins->setActiveCamIndex(activeCamIndex);
}

bool DriftCamera::frozen() const {
    GameManager* gm = GameManager::ins;
    if (!gm) return false;
    if (gm->gameState == GameState::PoliceCrashAnimation) return true;
    // Pausing after a failure replaces the game state, so the previous state is checked too;
    // otherwise the view would start moving again behind the pause.
    bool failed =
        gm->gameState == GameState::LevelFailed ||
        (gm->gameState == GameState::Paused && gm->previousState == GameState::LevelFailed);
    return gm->failReason == 3 && failed;
}

void DriftCamera::fixedUpdate() {
    // A paused world stands still, and so does the view of it.
    if (Physics::paused()) return;
    if (activeCamIndex != 2) updateCamera(Time::deltaTime());
}

void DriftCamera::lateUpdate() {
    if (activeCamIndex == 2) updateCamera(Time::deltaTime());
}

void DriftCamera::updateCamera(float dt) {
    // While frozen even the shake stands still, since its time is only counted down further below.
    if (!activeCam || frozen()) return;
    GameObject& cam = gameObject();
    // The view follows from where it would be without the shake.
    const Vec3 steady = cam.position() - shakeOffset_;
    if (activeCamIndex == 2) {
        m_ShowingDriverView = true;
        // The bob moves the driver point itself, so it has to come before that point is copied.
        cameraBob();
        // The rotation is set before the shake is worked out, because the shake runs along the
        // camera's own right and up axes.
        cam.setPositionAndRotation(activeCam->position(), activeCam->rotation());
        shakeOffset_ = shakeOffset(dt);
        cam.setPosition(activeCam->position() + shakeOffset_);
        return;
    }
    // The share of the remaining distance covered in one step: at dt 0.02 and smoothing 6 it is
    // 0.12. The clamp keeps a long step from overshooting the point.
    float t = std::clamp(dt * smoothing, 0.0f, 1.0f);
    const Vec3 next = clearOfWalls(lerp(steady, activeCam->position(), t));
    m_ShowingDriverView = false;
    if (lookAtTarget) {
        // Aimed from the unshaken position, so the shake shifts the view without turning it.
        cam.setPosition(next);
        cam.lookAt(*lookAtTarget);
    }
    shakeOffset_ = shakeOffset(dt);
    cam.setPosition(next + shakeOffset_);
}

void DriftCamera::shake() {
    shakeLeft_ = shakeSeconds;
}

// Two quick sways across and up the view, out of step, fading out over the shake.
Vec3 DriftCamera::shakeOffset(float dt) {
    // Also keeps the division below away from a zero duration.
    if (shakeLeft_ <= 0 || shakeSeconds <= 0) return {0, 0, 0};
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    // Fades in a straight line: with 0.3 of 0.6 seconds left, an amplitude of 0.25 is down to
    // 0.125.
    const float strength = shakeAmplitude * shakeLeft_ / shakeSeconds;
    const float t = shakeSeconds - shakeLeft_;
    const GameObject& cam = gameObject();
    return strength * (std::sin(t * 47.0f) * cam.right() + std::sin(t * 61.0f + 1.3f) * cam.up());
}

// Casts from the look-at point outward to the wanted place and stops short of the first solid
// thing. The ray runs wallMargin further, so a wall just behind the camera counts too: with the
// camera wanted at 5, a wall at 5.2 and a margin of 0.4, it ends up at 4.8.
Vec3 DriftCamera::clearOfWalls(const Vec3& wanted) const {
    if (!lookAtTarget) return wanted;
    const Vec3 from = lookAtTarget->position();
    const Vec3 offset = wanted - from;
    const float length = glm::length(offset);
    // Too short to give a direction; written as a negation so that a NaN length also returns here.
    if (!(length > 1e-3f)) return wanted;
    const Vec3 dir = offset / length;
    // Houses and walls hold the view back; the bus itself, loose things, vehicles and trigger
    // zones do not.
    for (const RaycastHit& hit : Physics::raycastAll(from, dir, length + wallMargin)) {
        if (!hit.collider || hit.collider->isTrigger || hit.rigidbody) continue;
        // The first hit that passes the filter decides, so this relies on the hits coming nearest
        // first. A wall closer than the margin puts the camera on the look-at point, not behind
        // it.
        return from + dir * std::max(hit.distance - wallMargin, 0.0f);
    }
    return wanted;
}

// Eases the driver point's local height between a random peak and a random low while the bus is
// fast enough, and back to rest when it is not. Each turning point draws the next goal and pace,
// so the motion does not repeat evenly.
void DriftCamera::cameraBob() {
    if (!driverView) return;
    GameManager* gm = GameManager::ins;
    WheelDrive* bus = gm ? gm->bus.get() : nullptr;
    float speed = bus ? bus->currentSpeed : 0;
    float threshold = bus && bus->speedDisplay == 2 ? 18.63f : 30.0f;
    float dt = Time::deltaTime();
    Random& random = Random::global();
    Vec3 p = driverView->localPosition();
    if (speed <= threshold) {
        p.y = approach(p.y, defaultCamY, std::clamp(dt, 0.0f, 1.0f));
        bobSpeed = 0.5f + random.range(0.0f, 0.5f);
    } else if (bobDir == 1) {
        p.y = approach(p.y, targetUP, std::clamp(dt * bobSpeed, 0.0f, 1.0f));
        // Easing only closes in on its goal, so coming within 0.005 counts as arriving; an exact
        // test might never turn the bob round.
        if (p.y >= targetUP - 0.005f) {
            targetDown = defaultCamY + random.range(-0.03f, 0.01f);
            bobDir = -1;
            bobSpeed = 1 + random.range(0.0f, 5.0f);
        }
    } else {
        p.y = approach(p.y, targetDown, std::clamp(dt * bobSpeed, 0.0f, 1.0f));
        if (p.y <= targetDown + 0.005f) {
            targetUP = maxBobY + random.range(-0.01f, 0.01f);
            bobDir = 1;
            bobSpeed = 1 + random.range(0.0f, 5.0f);
        }
    }
    driverView->setLocalPosition(p);
}

void DriftCamera::describe(Describe<DriftCamera>& d) {
    d.field("smoothing", &DriftCamera::smoothing)
        .field("shakeSeconds", &DriftCamera::shakeSeconds)
        .field("shakeAmplitude", &DriftCamera::shakeAmplitude)
        .field("wallMargin", &DriftCamera::wallMargin)
        .field("lookAtTarget", &DriftCamera::lookAtTarget)
        .field("positionTarget", &DriftCamera::positionTarget)
        .field("sideView", &DriftCamera::sideView)
        .field("driverView", &DriftCamera::driverView)
        .field("leftView", &DriftCamera::leftView)
        .field("rightView", &DriftCamera::rightView)
        .field("frontView", &DriftCamera::frontView)
        .op("initCameraTargets", &DriftCamera::initCameraTargets)
        .op("switchCamera", &DriftCamera::switchCamera)
        .op("shake", &DriftCamera::shake);
}

}  // namespace bd

/*
 * Turns the driver's eye point with the steering and glides the main camera to a new placement or
 * field of view. The two glides are routines that move a little, wait and look the camera up
 * again, each with a handle and a running flag. A new request stops the running routine of its
 * kind before starting another. Clearing a flag does not halt a glide where it is: the routine
 * sees it on its next pass, jumps to the end value and finishes. Starting either glide turns
 * bAutoRotate off, and turning that on ends both.
 */
#include "cameras/RotateCamera.h"

#include <algorithm>
#include <cmath>

#include "level/GameManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "vehicle/WheelDrive.h"

namespace bd {

namespace {

// Euler angle read back in -180...180.
float signedAngle(float degrees) {
    // An angle of 350 becomes -10, so a limit such as -35 to 35 works on both sides of zero.
    return degrees > 180 ? degrees - 360 : degrees;
}

bool samePlacement(const GameObject& a, const GameObject& b) {
    Vec3 d = a.position() - b.position();
    // The distance is compared squared, so 1e-10 means 0.00001 units. The absolute value is needed
    // because a quaternion and its negative are the same rotation.
    return glm::dot(d, d) < 1e-10f && std::fabs(glm::dot(a.rotation(), b.rotation())) > 0.999999f;
}

}  // namespace

void RotateCamera::start() {
    GameManager* gm = GameManager::ins;
    // Outside the vehicle menu the target is taken from two levels up, the object that holds the
    // camera rig; in the menu the one set in the scene stays.
    if (!(gm && gm->gameState == GameState::VehicleMenu)) {
        GameObject* rig = gameObject().parent();
        GameObject* owner = rig ? rig->parent() : nullptr;
        if (owner) target = owner->find("Body");
    }
    // Read before lookAt turns the point, so this is the pitch it was placed with.
    defaultRotX = gameObject().localEulerAngles().x;
    previousFov = 65;
    positionMoveRunning = false;
    fovMoveRunning = false;
    if (target) gameObject().lookAt(*target);
}

void RotateCamera::update() {
    if (!driverCamera) return;
    if (GameManager::ins && GameManager::ins->activeCamIndex != 2) {
        Vec3 e = gameObject().localEulerAngles();
        gameObject().setLocalEulerAngles({e.x, 0, 0});
    }
}

void RotateCamera::rotateDriverCameraOnTurn(float angle) {
    float limit = 45;
    if (GameManager::ins && GameManager::ins->bus) limit = GameManager::ins->bus->maxAngle;
    float dt = Time::deltaTime();
    GameObject& point = gameObject();
    // Steering within 30 percent of the limit counts as nearly straight: with a limit of 45 that
    // is anything between -13.5 and 13.5 degrees.
    if (angle > -0.3f * limit && angle < 0.3f * limit) {
        // Ease back: toward a rotation about the local x axis only.
        Quat straight = euler(point.localEulerAngles().x, 0, 0);
        Quat eased = nlerp(point.localRotation(), straight, dt * 1.2f);
        float yaw = eulerAngles(eased).y;
        // Only the yaw is taken from the eased rotation; pitch goes straight to its stored value
        // and roll to 0.
        point.setLocalEulerAngles({defaultRotX, yaw, 0});
    } else {
        Vec3 e = point.localEulerAngles();
        // The steer angle acts as a turning rate: 30 degrees held for a step of 0.02 seconds adds
        // 0.6 degrees of yaw.
        e.y += angle * std::clamp(dt, 0.0f, 1.0f);
        point.setLocalEulerAngles(e);
        Vec3 back = point.localEulerAngles();
        float yaw = std::clamp(signedAngle(back.y), -35.0f, 35.0f);
        point.setLocalEulerAngles({back.x, yaw, back.z});
    }
}

void RotateCamera::setCameraPosition(GameObject* moveTarget) {
    // Two routines pulling the same camera to different points would never settle, so the old one
    // is stopped first.
    if (positionMoveRunning) {
        positionMoveRunning = false;
        stopRoutine(positionMove);
    }
    positionMove = startRoutine(positionMoveRoutine(moveTarget));
}

void RotateCamera::setCameraPositionOp(const std::string& path) {
    setCameraPosition(world().find(path));
}

Routine RotateCamera::positionMoveRoutine(Ref<GameObject> moveTarget) {
    Camera* cam = Camera::main();
    bAutoRotate = false;
    lastMoveTarget = moveTarget;
    positionMoveRunning = true;
    while (true) {
        if (!cam || !moveTarget) break;  // the camera or the point is gone: nothing to move
        GameObject& c = cam->gameObject();
        // A flag cleared from outside takes this branch too, so a cancelled move still ends
        // exactly on its point.
        if (samePlacement(c, *moveTarget) || !positionMoveRunning) {
            c.setPositionAndRotation(moveTarget->position(), moveTarget->rotation());
            break;
        }
        float t = std::clamp(Time::deltaTime() * 3, 0.0f, 1.0f);
        Vec3 p = lerp(c.position(), moveTarget->position(), t);
        Quat q = slerp(c.rotation(), moveTarget->rotation(), t);
        // So close that a step no longer moves it in float precision: it has arrived (the
        // move would otherwise never end).
        if (p == c.position() && q == c.rotation()) {
            c.setPositionAndRotation(moveTarget->position(), moveTarget->rotation());
            break;
        }
        c.setPositionAndRotation(p, q);
        co_await seconds(0.01);
        // The main camera may have changed or gone during the wait, so it is fetched again before
        // the next pass.
        cam = Camera::main();
    }
    positionMove = {};
    positionMoveRunning = false;
}

void RotateCamera::setCameraFov(float fov) {
    // Asking again for the same value leaves a running move alone, so callers may repeat a request
    // freely. The comparison is with the last request, not with the camera's present field of
    // view.
    if (fov == previousFov) return;
    if (fovMove) {
        stopRoutine(fovMove);
        fovMove = {};
    }
    previousFov = fov;
    fovMove = startRoutine(fovMoveRoutine(fov));
}

Routine RotateCamera::fovMoveRoutine(float fov) {
    Camera* cam = Camera::main();
    bAutoRotate = false;
    fovMoveRunning = true;
    while (cam) {
        float next =
            cam->fieldOfView + (fov - cam->fieldOfView) * std::clamp(Time::deltaTime(), 0.0f, 1.0f);
        // Equal, or so close that a step no longer changes it in float precision.
        if (cam->fieldOfView == fov || next == cam->fieldOfView || !fovMoveRunning) {
            cam->fieldOfView = fov;
            break;
        }
        cam->fieldOfView = next;
        co_await seconds(0.01);
        cam = Camera::main();
    }
    fovMoveRunning = false;
    fovMove = {};
}

void RotateCamera::toggleAutoRotate() {
    remainingRotateX = 0;
    remainingRotateY = 0;
    bAutoRotate = !bAutoRotate;
    if (bAutoRotate) {
        // The routines are not stopped here; each finds its flag cleared on its next pass and
        // jumps to its end value.
        positionMoveRunning = false;
        fovMoveRunning = false;
    }
}

void RotateCamera::describe(Describe<RotateCamera>& d) {
    // The operation takes a path as text, so it is bound to the variant that finds the object
    // first.
    d.field("target", &RotateCamera::target)
        .field("bAutoRotate", &RotateCamera::bAutoRotate)
        .field("driverCamera", &RotateCamera::driverCamera)
        .op("rotateDriverCameraOnTurn", &RotateCamera::rotateDriverCameraOnTurn)
        .op("setCameraPosition", &RotateCamera::setCameraPositionOp)
        .op("setCameraFov", &RotateCamera::setCameraFov)
        .op("toggleAutoRotate", &RotateCamera::toggleAutoRotate)
        .op("stopAutoRotate", &RotateCamera::stopAutoRotate);
}

}  // namespace bd

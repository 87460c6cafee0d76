/*
 * Drives a carrier object from the keyboard without forces. Each update checks for ground, reads
 * the keys into a target and eases speed towards it; fixedUpdate then turns speed and turnInput
 * into movement and rotation. Having no current dashboard counts as having fuel.
 */
#include "cameras/CameraCar.h"

#include <algorithm>
#include <cmath>

#include "hud/AutomotiveGUI.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace bd {

void CameraCar::awake() {
    if (!carCollider) carCollider = gameObject().getComponent<Collider>();
    if (!body) body = gameObject().getComponent<Rigidbody>();
}

void CameraCar::update() {
    GameObject& self = gameObject();
    // 1. Ground under the carrier (its own colliders do not count).
    isGrounded = false;
    if (carCollider) {
        // Reaches 0.1 below half the collider's height: an extent of 0.5 gives a ray of 0.6. All
        // hits are examined because the carrier's own colliders may come first.
        float length = carCollider->bounds().extents.y + 0.1f;
        for (const RaycastHit& hit : Physics::raycastAll(self.position(), -self.up(), length)) {
            if (hit.gameObject && !hit.gameObject->isChildOf(&self)) {
                isGrounded = true;
                break;
            }
        }
    }
    // 2. Level it.
    if (Input::getKey("Space") || Input::getMouseButtonDown(1)) {
        // Clears pitch and roll but keeps the heading.
        self.setLocalEulerAngles({0, self.localEulerAngles().y, 0});
    }
    // 3. Fuel of the current dashboard.
    haveFuel = !AutomotiveGUI::current || AutomotiveGUI::current->fuelTarget != 0;
    // 4. Driving keys.
    float a = 0;
    if (isGrounded) {
        if (Input::getKeyUp("S")) reverse = false;
        // Reversing takes a new press of S at near standstill; holding S from a braking run does
        // not start it.
        if (Input::getKeyDown("S") && speed < 0.005f && haveFuel) reverse = true;
        float boost = Input::getKey("Left Shift") ? 3.0f : 1.0f;
        turnInput = (float(Input::getKey("D")) - float(Input::getKey("A"))) * boost;
        if (reverse) {
            a = (Input::getKey("W") ? 3.0f : 0.0f) -
                (Input::getKey("S") ? std::fabs(reverseFactor) : 0.0f);
        } else if (speed >= 0.005f) {
            a = float(Input::getKey("W")) - (Input::getKey("S") ? 3.0f : 0.0f);
        } else {
            a = Input::getKey("W") ? 3.0f : 0.0f;
        }
        // An empty tank removes forward drive but leaves braking and reverse targets.
        if (!haveFuel) a = std::clamp(a, -3.0f, 0.0f);
        engineInput = a;
    } else {
        engineInput = 0;
        turnInput = 0;
    }
    // 5.
    float rate = acceleration * (Input::getKey("Left Shift") ? 3.0f : 1.0f);
    // Closes a fraction of the gap: at rate 0.1 and target 1, speed goes 0, 0.1, 0.19. The clamp
    // prevents overshoot, and in the air the target is 0, so speed fades.
    speed += (a - speed) * std::clamp(rate, 0.0f, 1.0f);
}

void CameraCar::fixedUpdate() {
    float dt = Time::deltaTime();
    // Speed is a multiple of maxSpeed: speed 1, maxSpeed 10 and dt 0.02 move it 0.2.
    float step = std::clamp(speed * maxSpeed * dt, -maxSpeed, maxSpeed);
    gameObject().translate(vec3::forward * step);
    if (std::fabs(speed) > 0.005f) gameObject().rotate(vec3::up, turnInput * turningSpeed * dt);
}

void CameraCar::describe(Describe<CameraCar>& d) {
    d.field("acceleration", &CameraCar::acceleration)
        .field("maxSpeed", &CameraCar::maxSpeed)
        .field("turningSpeed", &CameraCar::turningSpeed)
        .field("reverseFactor", &CameraCar::reverseFactor)
        .field("haveFuel", &CameraCar::haveFuel);
}

}  // namespace bd

#pragma once
// A development carrier for a camera: a keyboard-driven body that moves itself like a small
// car (W/S to drive and reverse, A/D to turn, left Shift for more, Space or the right mouse
// button to level it). It needs ground under it and, when a dashboard is present, fuel.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class Collider;
class Rigidbody;

class CameraCar : public Component {
public:
    Ref<Collider> carCollider;  // its own collider, looked up when created if not set
    Ref<Rigidbody> body;        // its own physics body, likewise
    float acceleration = 0.005f;
    float maxSpeed = 10;
    float turningSpeed = 10;
    float reverseFactor = 0.5f;
    bool isGrounded = false;
    bool haveFuel = true;
    bool reverse = false;
    float engineInput = 0;
    float turnInput = 0;
    float speed = 0;

    static void describe(Describe<CameraCar>& d);

protected:
    void awake() override;
    void update() override;
    void fixedUpdate() override;
};

}  // namespace bd

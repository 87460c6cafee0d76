#pragma once
// The wheel model of one vehicle for one physics step: the spring and damper of each wheel,
// the spin of each wheel under motor torque, brake torque and spin damping, and the tyre
// forces from slip, integrated together in sub-steps against a copy of the body's velocity.
// It returns the impulse the wheels gave the body over the step; the physics world hands it
// to the body as a force, so the body's own step ends with the velocity computed here.
// Plain maths: no engine types.
#include <vector>

#include "platform/core/Math.h"

namespace bd {

class Collider;
class WheelCollider;

struct VehicleBodyState {
    Vec3 velocity{0, 0, 0};
    Vec3 angularVelocity{0, 0, 0};
    Vec3 centerOfMass{0, 0, 0};                          // world
    Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};  // the body's axes, world
    float inverseMass = 0;
    glm::mat3 inverseInertia{0.0f};  // world
    Vec3 gravity{0, 0, 0};           // what gravity adds to this body
};

// One wheel's ray for this step, and what the wheel pushed onto the ground.
struct WheelProbe {
    Vec3 mount{0, 0, 0};    // top of the suspension, world
    Vec3 down{0, -1, 0};    // suspension direction, world
    Vec3 forward{0, 0, 1};  // the wheel's rolling direction, steered, world
    bool hit = false;
    float distance = 0;  // from the mount to the ground along `down`
    Vec3 normal{0, 1, 0};
    Vec3 groundVelocity{0, 0, 0};
    Collider* collider = nullptr;
    Vec3 groundImpulse{0, 0, 0};  // out: reaction on the ground's body
    Vec3 groundPoint{0, 0, 0};    // out
};

class VehicleSolver {
public:
    // Below this ground speed a braked or unpowered wheel holds like static friction.
    static constexpr float kStaticSpeed = 0.2f;
    // Slip ratios and angles divide by at least this speed, so they stay finite at rest.
    static constexpr float kSlipSpeed = 1.0f;
    static constexpr int kFrictionIterations = 4;

    // Shares the body's weight among the wheels so that it balances about the centre of mass.
    static void computeSprungMasses(const VehicleBodyState& body, float bodyMass,
                                    const std::vector<WheelCollider*>& wheels,
                                    const std::vector<WheelProbe>& probes);
    static int substeps(float speed, float threshold, int below, int above);
    static void step(VehicleBodyState& body, const std::vector<WheelCollider*>& wheels,
                     std::vector<WheelProbe>& probes, float dt, int steps, Vec3& linearImpulse,
                     Vec3& angularImpulse);
};

}  // namespace bd

/*
 * Computes what the wheels of one vehicle do to its body during a physics step.
 * computeSprungMasses() leaves a share of the body mass on each wheel, which step() uses as the
 * resting load of the suspension, and substeps() picks how finely step() divides its time. Each
 * sub-step adds gravity, applies springs and brakes, solves tyre grip over all wheels, then
 * records contacts and predicts the next ground distances. The body's velocities change in place
 * as impulses are applied, while its centre of mass and axes stay fixed for the whole step. All
 * vectors and probes are matched to wheels by index, so they must have the same order and length.
 */
#include "platform/physics/VehicleSolver.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/WheelCollider.h"

namespace bd {

namespace {

// Working data of one wheel, reset every sub-step. accX and accY hold the total grip impulse so
// far along forward and side, which the friction loop clamps against the limits.
struct Contact {
    bool touching = false;
    Vec3 point{0, 0, 0};
    Vec3 r{0, 0, 0};  // from the centre of mass
    Vec3 normal{0, 1, 0}, forward{0, 0, 1}, side{1, 0, 0};
    float load = 0;                                      // N
    float limitX = 0, limitY = 0, peakX = 0, peakY = 0;  // impulses this sub-step
    float massX = 0, massY = 0;                          // effective body mass at the contact
    float brakeLeft = 0;                                 // angular impulse the brake still has
    bool locked = false;                                 // the brake holds the wheel still
    bool held = false;                                   // static grip near standstill
    float accX = 0, accY = 0;
    float slipRatio = 0, slipAngle = 0;
};

float effectiveMass(const VehicleBodyState& b, const Vec3& r, const Vec3& dir) {
    Vec3 rd = glm::cross(r, dir);
    float k = b.inverseMass + glm::dot(dir, glm::cross(b.inverseInertia * rd, r));
    return k > 1e-12f ? 1.0f / k : 0.0f;
}

// Changes the velocities at once, so the next wheel already sees the effect, and adds the same
// impulse to the totals that step() returns.
void applyImpulse(VehicleBodyState& b, const Vec3& r, const Vec3& j, Vec3& linear, Vec3& angular) {
    Vec3 torque = glm::cross(r, j);
    b.velocity += j * b.inverseMass;
    b.angularVelocity += b.inverseInertia * torque;
    linear += j;
    angular += torque;
}

Vec3 pointVelocity(const VehicleBodyState& b, const Vec3& r) {
    return b.velocity + glm::cross(b.angularVelocity, r);
}

// Solid disc, half m r squared: 20 kg at 0.3 m gives 0.9. The lower bound keeps later divisions
// finite for a wheel without mass or radius.
float spinInertia(const WheelCollider& w) {
    return std::max(0.5f * w.mass * w.radius * w.radius, 1e-3f);
}

}  // namespace

void VehicleSolver::computeSprungMasses(const VehicleBodyState& body, float bodyMass,
                                        const std::vector<WheelCollider*>& wheels,
                                        const std::vector<WheelProbe>& probes) {
    const std::size_t n = wheels.size();
    if (n == 0) return;
    // Least-norm shares m_i with sum m_i = M and the moments about the centre of mass
    // balanced on both horizontal axes of the body: m = A^T (A A^T)^-1 b.
    std::vector<float> x(n), z(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 d = probes[i].mount - body.centerOfMass;
        x[i] = glm::dot(d, body.right);
        z[i] = glm::dot(d, body.forward);
    }
    glm::mat3 aat(0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 a(1, x[i], z[i]);
        aat += glm::outerProduct(a, a);
    }
    // The equal split stays in force when the matrix cannot be inverted, as with one or two wheels
    // or with all mounts in a line.
    std::vector<float> share(n, bodyMass / static_cast<float>(n));
    float det = glm::determinant(aat);
    if (std::abs(det) > 1e-6f) {
        // For 1200 kg on mounts at x = -1 and 1, with the front pair at z = 1 and the rear pair at
        // z = -2, this gives 400 to each front wheel and 200 to each rear one. The moments match:
        // 800 * 1 = 400 * 2.
        Vec3 y = glm::inverse(aat) * Vec3(bodyMass, 0, 0);
        float total = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // A centre of mass outside the wheels can ask for a negative share. It becomes 0, and
            // the rest are rescaled below so that the sum is the body mass again.
            share[i] = std::max(0.0f, y.x + y.y * x[i] + y.z * z[i]);
            total += share[i];
        }
        if (total > 0) {
            for (float& s : share) s *= bodyMass / total;
        } else {
            share.assign(n, bodyMass / static_cast<float>(n));
        }
    }
    for (std::size_t i = 0; i < n; ++i) wheels[i]->sprungMass_ = share[i];
}

// A speed equal to the threshold counts as above it: with threshold 5, below 3 and above 1, speed
// 4 gives 3 sub-steps and speed 5 gives 1. The clamp guards against zero and runaway settings.
int VehicleSolver::substeps(float speed, float threshold, int below, int above) {
    int n = speed < threshold ? below : above;
    return std::clamp(n, 1, 100);
}

void VehicleSolver::step(VehicleBodyState& b, const std::vector<WheelCollider*>& wheels,
                         std::vector<WheelProbe>& probes, float dt, int steps, Vec3& linear,
                         Vec3& angular) {
    linear = Vec3(0);
    angular = Vec3(0);
    steps = std::max(steps, 1);
    const float h = dt / static_cast<float>(steps);
    const std::size_t n = wheels.size();
    std::vector<float> dist(n);
    std::vector<Contact> contacts(n);
    // A vehicle that nothing drives holds still near standstill; a driven one rolls freely.
    bool driven = false;
    // One driven wheel is enough to stop the unbraked wheels of the whole vehicle from being held
    // at standstill.
    for (const WheelCollider* w : wheels)
        driven = driven || (std::isfinite(w->motorTorque) && w->motorTorque != 0);
    for (std::size_t i = 0; i < n; ++i) {
        // Worked on as a copy, because the distance is advanced every sub-step while the probe
        // keeps the measured value.
        dist[i] = probes[i].distance;
        probes[i].groundImpulse = Vec3(0);
    }

    for (int s = 0; s < steps; ++s) {
        // Gravity goes into the velocity but not into the returned impulses, which hold only what
        // the wheels did.
        b.velocity += b.gravity * h;

        // Suspension and wheel spin.
        for (std::size_t i = 0; i < n; ++i) {
            WheelCollider& w = *wheels[i];
            WheelProbe& p = probes[i];
            Contact& c = contacts[i];
            c = Contact{};
            ++w.updates_;
            const float inertia = spinInertia(w);
            const float motor = std::isfinite(w.motorTorque) ? w.motorTorque : 0.0f;
            const float brake = std::isfinite(w.brakeTorque) ? std::max(w.brakeTorque, 0.0f) : 0.0f;
            w.spin_ += motor * h / inertia;
            // Dividing, rather than subtracting, lets strong damping bring the spin towards zero
            // without ever reversing it.
            w.spin_ /= 1.0f + std::max(w.wheelDampingRate, 0.0f) * h / inertia;

            float travel = std::max(w.suspensionDistance, 0.0f);
            // A negative value marks a wheel off the ground, so a ray that hit nothing takes the
            // airborne branch below.
            float compression = -1;
            float along = 1;
            if (p.hit) {
                // Cosine between the suspension axis and the ground normal. The floor of 0.2
                // limits the divisions by it to a factor of five on steep ground.
                along = std::max(-glm::dot(p.down, p.normal), 0.2f);
                // With 0.3 travel, radius 0.35 and distance 0.5 the spring is compressed by 0.15.
                // At distance 0.7 the result is -0.05 and the wheel is in the air.
                compression = travel - (dist[i] - w.radius);
            }
            if (compression < 0) {
                // In the air: the wheel hangs fully extended and only the brake stops its spin.
                w.grounded_ = false;
                w.compression_ = 0;
                float stop = brake * h / inertia;
                // A spin smaller than what the brake can remove becomes exactly 0, so the brake
                // cannot turn the wheel backwards.
                w.spin_ = std::abs(w.spin_) <= stop ? 0.0f : w.spin_ - std::copysign(stop, w.spin_);
                w.spinAngle_ = std::fmod(w.spinAngle_ + w.spin_ * h, 2 * kPi);
                continue;
            }
            c.touching = true;
            // Tested before the clamp on the next line, which would hide the excess.
            bool bottomed = compression > travel;
            compression = std::min(compression, travel);
            c.point = p.mount + p.down * dist[i];
            c.r = c.point - b.centerOfMass;
            c.normal = p.normal;
            Vec3 mountR = p.mount - b.centerOfMass;
            Vec3 mountVel = pointVelocity(b, mountR) - p.groundVelocity;
            // Positive while the mount approaches the ground. Dividing by along converts speed
            // along the normal into speed along the suspension.
            float compressionRate = -glm::dot(mountVel, p.normal) / along;

            const JointSpring& js = w.suspensionSpring;
            float weight = w.sprungMass_ * std::max(0.0f, glm::dot(b.gravity, p.down));
            float target = std::clamp(js.targetPosition, 0.0f, 1.0f) * travel;
            // The carried weight is added as a preload, so a wheel at rest settles at the target
            // compression. With 2943 N of weight, a spring of 20000 and 0.05 extra compression,
            // the force is 3943 N.
            float force = weight + js.spring * (compression - target) + js.damper * compressionRate;
            // The suspension can push the body away from the ground but cannot pull it down.
            force = std::max(force, 0.0f);
            Vec3 springImpulse = -p.down * (force * h);
            applyImpulse(b, c.r, springImpulse, linear, angular);
            p.groundImpulse -= springImpulse;
            // Only the part of the spring force along the ground normal presses the tyre down and
            // counts for grip.
            c.load = force * along;
            if (bottomed) {
                // The bump stop: no further travel into the ground.
                float vn = glm::dot(pointVelocity(b, c.r) - p.groundVelocity, p.normal);
                // Only motion into the ground is cancelled, so a wheel already rebounding is left
                // alone. The impulse divided by h is a force and adds to the load, and so to the
                // grip.
                if (vn < 0) {
                    Vec3 j = p.normal * (-vn * effectiveMass(b, c.r, p.normal));
                    applyImpulse(b, c.r, j, linear, angular);
                    p.groundImpulse -= j;
                    c.load += glm::length(j) / h;
                }
            }
            w.grounded_ = true;
            w.compression_ = compression;

            Vec3 f = p.forward - p.normal * glm::dot(p.forward, p.normal);
            float fl = glm::length(f);
            // Leaving here keeps massX and massY at 0, which makes the friction loop pass over
            // this wheel. It still counts as grounded.
            if (fl < 1e-4f) continue;  // wheel standing on its side: no grip
            c.forward = f / fl;
            c.side = glm::cross(p.normal, c.forward);

            Vec3 vp = pointVelocity(b, c.r) - p.groundVelocity;
            float vx = glm::dot(vp, c.forward);
            float vy = glm::dot(vp, c.side);

            // Brake: it stops the spin, and what it has left holds the wheel still.
            float capacity = brake * h;
            // With inertia 0.9 and spin 10 the wheel holds 9 of angular momentum. A brake of 1000
            // over 0.01 s can remove 10, so the wheel locks and 1 is left to resist the road.
            if (brake > 0 && std::abs(w.spin_) * inertia <= capacity) {
                c.brakeLeft = capacity - std::abs(w.spin_) * inertia;
                w.spin_ = 0;
                c.locked = true;
            } else {
                w.spin_ -= std::copysign(capacity / inertia, w.spin_);
            }
            c.held = std::abs(vx) < kStaticSpeed && (c.locked || !driven);
            if (c.held) w.spin_ = 0;

            float n_h = c.load * h;
            c.peakX = w.forwardFriction.peak() * n_h;
            c.peakY = w.sidewaysFriction.peak() * n_h;
            // A rim speed of 12 over a ground speed of 10 is a slip of 0.2. Positive slip means
            // that the wheel drives the body forward.
            c.slipRatio = (w.spin_ * w.radius - vx) / std::max(std::abs(vx), kSlipSpeed);
            c.slipAngle = std::atan2(vy, std::max(std::abs(vx), kSlipSpeed));
            // The curves give friction coefficients, and n_h turns them into the largest impulse
            // for this sub-step. A held wheel gets the peak, since its slip near standstill is too
            // small to yield useful grip from the curve.
            c.limitX = c.held ? c.peakX : w.forwardFriction.evaluate(c.slipRatio) * n_h;
            float planar = std::sqrt(vx * vx + vy * vy);
            c.limitY =
                planar < kStaticSpeed ? c.peakY : w.sidewaysFriction.evaluate(c.slipAngle) * n_h;
            c.massX = effectiveMass(b, c.r, c.forward);
            c.massY = effectiveMass(b, c.r, c.side);
        }

        // Tyre grip, solved over all wheels together so that they agree.
        for (int it = 0; it < kFrictionIterations; ++it) {
            for (std::size_t i = 0; i < n; ++i) {
                Contact& c = contacts[i];
                if (!c.touching || c.massX <= 0 || c.massY <= 0) continue;
                WheelCollider& w = *wheels[i];
                const float inertia = spinInertia(w);
                bool fixed = c.locked || c.held;
                Vec3 vp = pointVelocity(b, c.r) - probes[i].groundVelocity;
                float vx = glm::dot(vp, c.forward);
                float vy = glm::dot(vp, c.side);
                float wheelTerm = fixed ? 0.0f : w.radius * w.radius / inertia;
                float sx = w.spin_ * w.radius - vx;
                // The impulse that would remove the slip at once. A free wheel shares the
                // correction through its own spin, while a locked or held one acts as part of the
                // body.
                float newX = c.accX + sx / (wheelTerm + 1.0f / c.massX);
                float newY = c.accY - vy * c.massY;
                // The running total is clamped and not the single correction, so a later iteration
                // can take back grip that another wheel has made unnecessary.
                newX = std::clamp(newX, -c.limitX, c.limitX);
                if (c.locked && !c.held && w.radius > 0) {
                    // The brake's leftover angular impulse divided by the radius is the most it
                    // can resist at the road: 30 at 0.3 m allows 100.
                    float hold = c.brakeLeft / w.radius;
                    newX = std::clamp(newX, -hold, hold);
                }
                newY = std::clamp(newY, -c.limitY, c.limitY);
                // Both directions share one grip budget, shaped as an ellipse. At 0.8 and 0.9 of
                // the peaks e is 1.45, so both are scaled by about 0.83 and keep their ratio.
                if (c.peakX > 0 && c.peakY > 0) {
                    float e =
                        (newX / c.peakX) * (newX / c.peakX) + (newY / c.peakY) * (newY / c.peakY);
                    if (e > 1) {
                        float k = 1.0f / std::sqrt(e);
                        newX *= k;
                        newY *= k;
                    }
                }
                // Earlier iterations have already applied the old totals, so only the difference
                // is passed on.
                float dx = newX - c.accX, dy = newY - c.accY;
                c.accX = newX;
                c.accY = newY;
                Vec3 j = c.forward * dx + c.side * dy;
                applyImpulse(b, c.r, j, linear, angular);
                probes[i].groundImpulse -= j;
                // The road's reaction turns the wheel the other way: driving the body forward
                // slows its spin.
                if (!fixed) w.spin_ -= dx * w.radius / inertia;
            }
        }

        // Record the contact and move the predicted ground distance with the body.
        for (std::size_t i = 0; i < n; ++i) {
            WheelCollider& w = *wheels[i];
            WheelProbe& p = probes[i];
            Contact& c = contacts[i];
            if (!p.hit) continue;
            float along = std::max(-glm::dot(p.down, p.normal), 0.2f);
            Vec3 mountVel = pointVelocity(b, p.mount - b.centerOfMass) - p.groundVelocity;
            // No new ray is cast between sub-steps. The distance grows as the mount moves away
            // from the ground, which also lets an airborne wheel whose ray hit touch down in a
            // later sub-step.
            dist[i] += glm::dot(mountVel, p.normal) * h / along;
            // An airborne wheel has already advanced its spin angle above, and its last recorded
            // hit stays as it was.
            if (!c.touching) continue;
            w.spinAngle_ = std::fmod(w.spinAngle_ + w.spin_ * h, 2 * kPi);
            w.hit_.point = c.point;
            w.hit_.normal = c.normal;
            w.hit_.forwardDir = c.forward;
            w.hit_.sidewaysDir = c.side;
            w.hit_.force = c.load;
            w.hit_.forwardSlip = c.slipRatio;
            w.hit_.sidewaysSlip = c.slipAngle;
            w.hit_.collider = p.collider;
            p.groundPoint = c.point;
        }
    }
}

}  // namespace bd

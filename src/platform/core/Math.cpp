/*
 * Holds the scalar, vector, rotation and colour arithmetic behind the engine's left-handed,
 * degree-based conventions. The functions keep no state; smoothDamp() alone hands something back
 * through a parameter, the velocity its caller must keep between steps. Wrapping of angles builds
 * on repeat(), and rotations are built through normalized(), whose zero result for a tiny vector
 * is the signal to fall back to the identity.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace bd {

int addSaturated(int a, int b) {
    // Adding in 64 bits cannot overflow, so INT_MAX + 1 is seen as too large and comes back as
    // INT_MAX.
    long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}
float clamp01(float x) {
    return x < 0 ? 0 : (x > 1 ? 1 : x);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float inverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero. Reversed ends work: from 10 to 0, the value 7.5 gives -2.5
    // / -10 = 0.25.
    return a == b ? 0.0f : clamp01((v - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target prevents jitter around it. A negative maxDelta moves away from
    // the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float repeat(float t, float length) {
    if (length <= 0) return 0;
    // Rounding down makes negatives wrap upwards: -30 with length 360 is -30 + 360 = 330. The
    // clamp absorbs rounding error, so the result can equal length itself.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float deltaAngle(float from, float to) {
    float d = repeat(to - from, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20. A difference of exactly 180
    // stays positive.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

float normalizeAngle(float degrees) {
    float a = repeat(degrees, 360.0f);
    // A tiny negative angle can round up to 360 in repeat(); folding it to 0 keeps the result
    // below 360.
    return a >= 360.0f ? 0.0f : a;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Critically damped spring, the classic game-programming approximation.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // The two tests agree when the step has passed the target, from either side. The result is
    // then pinned there and the velocity drops to zero, so the spring does not oscillate.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = dt > 0 ? (result - target) / dt : 0.0f;
    }
    return result;
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * clamp01(t);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    Vec3 d = target - current;
    float len = glm::length(d);
    // The zero test matters when maxDistance is negative, where the division below would otherwise
    // be by zero.
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

float distance(const Vec3& a, const Vec3& b) {
    return glm::length(b - a);
}
float magnitude(const Vec3& v) {
    return glm::length(v);
}

Vec3 normalized(const Vec3& v) {
    float len = glm::length(v);
    return len > 1e-6f ? v / len : Vec3(0);
}

Vec3 projectOnPlane(const Vec3& v, const Vec3& normal) {
    float n2 = glm::dot(normal, normal);
    if (n2 < 1e-12f) return v;
    // Dividing by the squared length lets callers pass a normal of any length.
    return v - normal * (glm::dot(v, normal) / n2);
}

float angleBetween(const Vec3& from, const Vec3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, for which acos returns NaN.
    float c = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float unsignedAngle = angleBetween(from, to);
    // Parallel and opposite vectors have a zero cross product, so their angle counts as positive.
    float sign = glm::dot(axis, glm::cross(from, to)) < 0 ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

Quat angleAxis(float degrees, const Vec3& axis) {
    Vec3 n = normalized(axis);
    if (n == Vec3(0)) return identityQuat();
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat euler(const Vec3& d) {
    // Applied to a vector: first about z, then about x, then about y.
    return angleAxis(d.y, vec3::up) * angleAxis(d.x, vec3::right) * angleAxis(d.z, vec3::forward);
}

Quat euler(float x, float y, float z) {
    return euler(Vec3(x, y, z));
}

Vec3 eulerAngles(const Quat& qIn) {
    // Inverse of euler(): R = Ry * Rx * Rz, whose row 1, column 2 is -sin x.
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    float sinX = -m[2][1];            // row 1, column 2
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Near 90 degrees of pitch, cos x approaches zero and both atan2 calls would work on little
    // but rounding noise.
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);  // row 0 col 2, row 2 col 2
        z = std::atan2(m[0][1], m[1][1]);  // row 1 col 0, row 1 col 1
    } else {
        // Gimbal lock: z folds into y.
        z = 0.0f;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {normalizeAngle(x * kRad2Deg), normalizeAngle(y * kRad2Deg),
            normalizeAngle(z * kRad2Deg)};
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    Vec3 f = normalized(forwardIn);
    if (f == Vec3(0)) return identityQuat();
    Vec3 r = glm::cross(upIn, f);
    if (glm::dot(r, r) < 1e-10f) {
        // Up parallel to forward: any right will do, pick a stable one.
        r = glm::cross(std::fabs(f.y) < 0.9f ? vec3::up : vec3::forward, f);
    }
    r = normalized(r);
    // f and r are perpendicular unit vectors, so u needs no normalizing.
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = normalized(from), b = normalized(to);
    if (a == Vec3(0) || b == Vec3(0)) return identityQuat();
    float d = glm::dot(a, b);
    if (d > 0.999999f) return identityQuat();
    // Opposite vectors do not fix an axis, and the formula below would shrink to a zero
    // quaternion. Any perpendicular axis serves for the half turn; up replaces right when a lies
    // along right.
    if (d < -0.999999f) {
        Vec3 axis = glm::cross(vec3::right, a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(vec3::up, a);
        return angleAxis(180.0f, axis);
    }
    // The parts 1 + cos and sin times the axis are proportional to the half-angle cosine and sine,
    // so normalizing gives the rotation without trigonometry.
    return glm::normalize(Quat(1.0f + d, glm::cross(a, b)));
}

float angleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    return d > 0.9999999f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    // Flipping the sign of one end keeps its rotation but makes the blend take the shorter arc.
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(glm::slerp(a, bb, t));
}

Quat nlerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(Quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t,
                               a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t));
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = angleBetween(from, to);
    // Avoids dividing by zero below. With 90 degrees to go and a limit of 30, slerp gets t = 1/3.
    if (angle == 0.0f) return to;
    return slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 rotate(const Quat& q, const Vec3& v) {
    return q * v;
}

float linearToGamma(float linear) {
    if (linear <= 0.0f) return 0.0f;
    if (linear <= 0.0031308f) return 12.92f * linear;
    if (linear < 1.0f) return 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
    // Values above 1 are not clipped; they follow a plain power curve that also gives 1 at 1.
    return std::pow(linear, 1.0f / 2.2f);
}

Color linearToGamma(const Color& c) {
    return {linearToGamma(c.r), linearToGamma(c.g), linearToGamma(c.b), c.a};
}

Color lerp(const Color& a, const Color& b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace bd

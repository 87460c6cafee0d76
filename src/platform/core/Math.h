#pragma once
// Vectors, rotations and the small helpers the game uses, in the scene's conventions:
// x right, y up, z forward; Euler angles in degrees, applied z first, then x, then y;
// angles read back in 0..360. Storage is glm's; the conventions are ours.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bd {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
};

namespace vec3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 forward{0, 0, 1};
}  // namespace vec3

inline Quat identityQuat() {
    return Quat(1, 0, 0, 0);
}

float clamp01(float x);
int addSaturated(int a, int b);         // a + b, held at the int limits instead of wrapping
float lerp(float a, float b, float t);  // a + (b - a) * t, t limited to 0..1
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float v);  // 0..1
float moveTowards(float current, float target, float maxDelta);
float repeat(float t, float length);         // t wrapped into 0..length
float deltaAngle(float from, float to);      // shortest signed difference, -180..180
float lerpAngle(float a, float b, float t);  // the short way round
float normalizeAngle(float degrees);         // into 0..360
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float distance(const Vec3& a, const Vec3& b);
float magnitude(const Vec3& v);
Vec3 normalized(const Vec3& v);  // zero stays zero
Vec3 projectOnPlane(const Vec3& v, const Vec3& normal);
float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);  // degrees
float angleBetween(const Vec3& from, const Vec3& to);                   // degrees, 0..180

Quat euler(const Vec3& degrees);  // z, then x, then y
Quat euler(float x, float y, float z);
Vec3 eulerAngles(const Quat& q);  // each in 0..360
Quat angleAxis(float degrees, const Vec3& axis);
Quat lookRotation(const Vec3& forward, const Vec3& up = vec3::up);
Quat fromToRotation(const Vec3& from, const Vec3& to);
float angleBetween(const Quat& a, const Quat& b);  // degrees, 0..180
Quat slerp(const Quat& a, const Quat& b, float t);
Quat nlerp(const Quat& a, const Quat& b, float t);
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Vec3 rotate(const Quat& q, const Vec3& v);

float linearToGamma(float linear);
Color linearToGamma(const Color& c);
Color lerp(const Color& a, const Color& b, float t);

}  // namespace bd

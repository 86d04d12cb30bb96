#pragma once
// Space and maths of the game: left-handed, x right, y up, z forward.
// A yaw of +90 degrees turns +z into +x and a positive pitch looks down. Euler angles are
// (pitch, yaw, roll) in degrees and are applied roll first, then pitch, then yaw.
// The renderer converts to the right-handed clip space of OpenGL in one place; nothing else
// in the game needs to know about it.

#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY
#endif
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.29578f;

/// An 8-bit-per-channel colour (red, green, blue, alpha).
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color32&) const = default;
};

/// A float colour (red, green, blue, alpha), each in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color from(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }
    Color32 to32() const;
};

namespace math {

/// The rotation of Euler angles (pitch, yaw, roll) in degrees.
Quat euler(Vec3 degrees);
/// Euler angles of a rotation, each in [0, 360), as a rotation's angles read back.
Vec3 eulerAngles(Quat q);
/// The rotation whose +z looks along `forward` with +y as close to `up` as possible.
/// A zero forward gives the identity.
Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
/// Turns `from` towards `to` by at most `maxDegrees`.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
/// The angle between two directions in degrees, in [0, 180]; 0 when either is zero.
float angle(Vec3 a, Vec3 b);
/// The angle between two rotations in degrees.
float angle(Quat a, Quat b);
/// Normalised blend between two rotations, t clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
/// Linear blend of points, t clamped to [0, 1].
Vec3 lerp(Vec3 a, Vec3 b, float t);
/// The unit vector of v, or zero when v is (nearly) zero.
Vec3 normalize(Vec3 v);
float distance(Vec3 a, Vec3 b);
/// The game's approximate point comparison: closer than 1e-5.
bool approximately(Vec3 a, Vec3 b);
/// Rotation angle about one axis, wrapped to (-180, 180].
float wrapAngle(float degrees);
/// Degrees per radian conversions.
inline float radians(float degrees) { return degrees * kDegToRad; }
inline float degrees(float radians) { return radians * kRadToDeg; }
/// Rounds to the nearest integer, halves to the even neighbour.
float roundHalfEven(float v);
/// a + b, held at the 32-bit limits instead of overflowing (saved gold and levels can be anything).
inline int saturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace math
}  // namespace platform

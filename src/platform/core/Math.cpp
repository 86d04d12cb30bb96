/*
 * Color, rotation and vector helpers on top of glm, taking and returning angles in degrees.
 * euler() and eulerAngles() rely on the same rotation order, so they must change together.
 * Near-zero lengths and angles are caught before they reach a division.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace platform {

Color32 Color::to32() const {
    auto ch = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(r), ch(g), ch(b), ch(a)};
}

namespace math {

Quat euler(Vec3 d) {
    const Quat qx = glm::angleAxis(radians(d.x), Vec3{1, 0, 0});
    const Quat qy = glm::angleAxis(radians(d.y), Vec3{0, 1, 0});
    const Quat qz = glm::angleAxis(radians(d.z), Vec3{0, 0, 1});
    // Applied right to left: roll about z first, then pitch about x, then yaw about y.
    return qy * qx * qz;
}

namespace {
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
}  // namespace

Vec3 eulerAngles(Quat q) {
    // Decompose R = Ry * Rx * Rz. Column-major glm: m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Row 1, column 2 holds -sin(pitch).
    const float sp = std::clamp(-m[2][1], -1.0f, 1.0f);
    float pitch = std::asin(sp);
    float yaw, roll;
    // Within about 0.8 degrees of straight up or down, yaw and roll turn about nearly the same
    // axis and cannot be told apart.
    if (std::abs(sp) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    return {wrap360(degrees(pitch)), wrap360(degrees(yaw)), wrap360(degrees(roll))};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return Quat{1, 0, 0, 0};
    const Vec3 z = glm::normalize(forward);
    Vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // Looking straight along up: pick any right vector.
        x = glm::cross(std::abs(z.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0}, z);
    }
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3{x, y, z}));
}

float angle(Vec3 a, Vec3 b) {
    const float den = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (den < 1e-15f) return 0.0f;
    return degrees(std::acos(std::clamp(glm::dot(a, b) / den, -1.0f, 1.0f)));
}

float angle(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value. Angles below roughly 0.16 degrees
    // read as 0, which makes rotateTowards() land exactly on its target.
    const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : degrees(std::acos(d) * 2.0f);
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    const float total = angle(from, to);
    if (total == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, this moves a third of the way.
    return slerp(from, to, std::min(1.0f, maxDegrees / total));
}

Quat slerp(Quat a, Quat b, float t) { return glm::normalize(glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f))); }

Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

Vec3 normalize(Vec3 v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3{0};
}

float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

bool approximately(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    // Compares squared lengths, so the points must lie within about 1e-5 of each other.
    return glm::dot(d, d) < 9.99999944e-11f;
}

float wrapAngle(float degrees_) {
    float a = wrap360(degrees_);
    // The result lies above -180 and up to 180: 270 gives -90, and -180 gives 180.
    return a > 180.0f ? a - 360.0f : a;
}

// Follows the current rounding mode, by default ties to even: 2.5 gives 2, 3.5 gives 4.
float roundHalfEven(float v) { return std::nearbyint(v); }

}  // namespace math
}  // namespace platform

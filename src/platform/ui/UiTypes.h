#pragma once
// Small value types of the UI: rectangles, 2D affine maps, alignments.
//
// Screen space: pixels, origin at the bottom-left corner, x right, y up (the space of the
// camera's world-to-screen projection). Only the painter flips to Dear ImGui's top-left origin.

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace platform {

struct Rect {
    Vec2 min{0}, max{0};  ///< bottom-left and top-right corners

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    /// Edges included: a point on the border is inside.
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    /// The point at normalised coordinates `t` ((0, 0) bottom-left, (1, 1) top-right).
    Vec2 at(Vec2 t) const { return min + size() * t; }
    static Rect fromCenter(Vec2 c, Vec2 size) { return {c - size * 0.5f, c + size * 0.5f}; }
    bool operator==(const Rect&) const = default;
};

/// p -> x * p.x + y * p.y + offset.
struct Affine2 {
    Vec2 x{1, 0}, y{0, 1}, offset{0};

    Vec2 apply(Vec2 p) const { return x * p.x + y * p.y + offset; }
    Vec2 applyVector(Vec2 v) const { return x * v.x + y * v.y; }
    Affine2 operator*(const Affine2& o) const { return {applyVector(o.x), applyVector(o.y), apply(o.offset)}; }
    float determinant() const { return x.x * y.y - y.x * x.y; }
    /// The mean length scale (1 without scaling).
    float uniformScale() const { return std::sqrt(std::fabs(determinant())); }
    Affine2 inverse() const {
        const float d = determinant();
        if (std::fabs(d) < 1e-12f) return {Vec2{0}, Vec2{0}, Vec2{0}};
        const Vec2 ix{y.y / d, -x.y / d}, iy{-y.x / d, x.x / d};
        Affine2 inv{ix, iy, Vec2{0}};
        inv.offset = -inv.applyVector(offset);
        return inv;
    }
    /// Rotation by `radians` (counter-clockwise, y up) and scale `s` about `pivot`.
    static Affine2 about(Vec2 pivot, float radians, Vec2 s) {
        const float c = std::cos(radians), sn = std::sin(radians);
        Affine2 a{Vec2{c, sn} * s.x, Vec2{-sn, c} * s.y, Vec2{0}};
        a.offset = pivot - a.applyVector(pivot);
        return a;
    }
};

/// Where content sits in its box.
enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// (0, 0) bottom-left ... (1, 1) top-right.
inline Vec2 alignFactor(Align a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

/// Placement of a widget on the screen, as the layout computed it.
struct UiFrame {
    Rect rect;         ///< in the widget's local layout space [px]
    Affine2 toScreen;  ///< local layout space -> screen pixels
    float scale = 1;   ///< canvas scale factor: reference units -> pixels

    bool contains(Vec2 screenPoint) const { return rect.contains(toScreen.inverse().apply(screenPoint)); }
    Vec2 toLocal(Vec2 screenPoint) const { return toScreen.inverse().apply(screenPoint); }
    /// The axis-aligned bounds on the screen.
    Rect screenBounds() const {
        const Vec2 c[4] = {toScreen.apply(rect.min), toScreen.apply({rect.max.x, rect.min.y}), toScreen.apply(rect.max),
                           toScreen.apply({rect.min.x, rect.max.y})};
        Rect r{c[0], c[0]};
        for (const Vec2& p : c) {
            r.min = glm::min(r.min, p);
            r.max = glm::max(r.max, p);
        }
        return r;
    }
};

}  // namespace platform

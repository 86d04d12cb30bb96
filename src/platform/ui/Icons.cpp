// The icon set: every icon is drawn in a unit box ([-1, 1] on both axes, y up) mapped onto the
// element, from a few convex pieces, star-shaped fills, circles and strokes.
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/ui/Sprite.h"
#include "platform/ui/UiPainter.h"

namespace platform {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Scales the colour channels and keeps alpha, so a k below 1 darkens without making the shape more
// transparent.
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Maps unit-box coordinates onto the element and draws in one default colour. Positions stretch
// with each axis, but lengths follow the shorter half side: in a 200 x 100 box, at(1, 1) lies 100
// right of and 50 above the centre, while len(1) is 50. Circles therefore stay round in a box that
// isn't square. It holds the painter by reference, so a pen must not outlive the drawing call.
class Pen {
public:
    Pen(UiPainter& p, const Rect& box, Color c) : p_(p), c_(box.center()), h_(box.size() * 0.5f), col_(c) {}
    // The same box in another colour, for shapes such as starShaped() that take no colour
    // argument.
    Pen(const Pen& other, Color c) : p_(other.p_), c_(other.c_), h_(other.h_), col_(c) {}

    Vec2 at(float u, float v) const { return c_ + Vec2{u * h_.x, v * h_.y}; }
    float len(float k) const { return k * std::min(h_.x, h_.y); }

    // The outline must be convex, so the icons build concave shapes from several calls.
    void poly(std::initializer_list<Vec2> uv, Color col) {
        std::vector<Vec2> pts;
        for (const Vec2& q : uv)
            pts.push_back(at(q.x, q.y));
        p_.fillConvex(pts, col);
    }
    void poly(std::initializer_list<Vec2> uv) { poly(uv, col_); }
    void stroke(std::initializer_list<Vec2> uv, float w) {
        std::vector<Vec2> pts;
        for (const Vec2& q : uv)
            pts.push_back(at(q.x, q.y));
        p_.polyline(pts, false, col_, len(w));
    }
    void disc(float u, float v, float r, Color col) { p_.fillCircle(at(u, v), len(r), col); }
    void disc(float u, float v, float r) { disc(u, v, r, col_); }
    void ring(float u, float v, float r, float w, Color col) { p_.strokeCircle(at(u, v), len(r), col, len(w)); }
    void ring(float u, float v, float r, float w) { ring(u, v, r, w, col_); }
    /// An arc stroke, angles in degrees counter-clockwise from +x.
    void arc(float u, float v, float r, float fromDeg, float toDeg, float w) {
        std::vector<Vec2> pts;
        // Centre and radius are mapped before the points are made, so the arc stays circular where
        // the box is stretched.
        UiPainter::arcPoints(at(u, v), len(r), fromDeg * kPi / 180, toDeg * kPi / 180, 16, pts);
        p_.polyline(pts, false, col_, len(w));
    }
    void rounded(float u0, float v0, float u1, float v1, float r, Color col) {
        p_.fillRoundedRect({at(u0, v0), at(u1, v1)}, len(r), col);
    }
    void rounded(float u0, float v0, float u1, float v1, float r) { rounded(u0, v0, u1, v1, r, col_); }
    void roundedFrame(float u0, float v0, float u1, float v1, float r, float w) {
        p_.strokeRoundedRect({at(u0, v0), at(u1, v1)}, len(r), col_, len(w));
    }
    // Allows concave outlines, provided that straight lines from the centre to every outline point
    // stay inside the shape.
    void starShaped(Vec2 centreUv, const std::vector<Vec2>& uv) {
        std::vector<Vec2> pts;
        for (const Vec2& q : uv)
            pts.push_back(at(q.x, q.y));
        p_.fillStarShaped(at(centreUv.x, centreUv.y), pts, col_);
    }
    Color colour() const { return col_; }

private:
    UiPainter& p_;
    Vec2 c_, h_;
    Color col_;
};

// Crosses out what is already there, so call it after the icon's own pieces.
void slash(Pen& pen) { pen.stroke({{-0.85f, -0.85f}, {0.85f, 0.85f}}, 0.14f); }

void speaker(Pen& pen) {
    pen.poly({{-0.8f, -0.28f}, {-0.42f, -0.28f}, {-0.42f, 0.28f}, {-0.8f, 0.28f}});
    // Starts at -0.46, left of the first piece's edge at -0.42, so the overlap leaves no gap
    // between them.
    pen.poly({{-0.46f, -0.28f}, {0.05f, -0.72f}, {0.05f, 0.72f}, {-0.46f, 0.28f}});
}

// Each stem straddles the right edge of its head: the first head ends at -0.42 + 0.24 = -0.18,
// inside the stem from -0.24 to -0.12. The slanted piece spans both stems from outer edge to outer
// edge.
void note(Pen& pen) {
    pen.disc(-0.42f, -0.52f, 0.24f);
    pen.disc(0.5f, -0.36f, 0.24f);
    pen.poly({{-0.24f, -0.52f}, {-0.12f, -0.52f}, {-0.12f, 0.62f}, {-0.24f, 0.62f}});
    pen.poly({{0.68f, -0.36f}, {0.8f, -0.36f}, {0.8f, 0.8f}, {0.68f, 0.8f}});
    pen.poly({{-0.24f, 0.5f}, {0.8f, 0.68f}, {0.8f, 0.9f}, {-0.24f, 0.74f}});
}

void phone(Pen& pen) {
    pen.roundedFrame(-0.34f, -0.72f, 0.34f, 0.72f, 0.14f, 0.12f);
    pen.disc(0, -0.5f, 0.07f);
    // The two zigzags mirror each other in x, so change them together.
    pen.stroke({{-0.56f, 0.42f}, {-0.72f, 0.21f}, {-0.56f, 0.0f}, {-0.72f, -0.21f}, {-0.56f, -0.42f}}, 0.09f);
    pen.stroke({{0.56f, 0.42f}, {0.72f, 0.21f}, {0.56f, 0.0f}, {0.72f, -0.21f}, {0.56f, -0.42f}}, 0.09f);
}

}  // namespace

// Pieces drawn later cover earlier ones, so the order of calls within a case matters. The switch
// has no default, which lets compilers warn when a new icon lacks a case.
void drawIcon(UiPainter& painter, Icon icon, const Rect& box, Color color) {
    Pen pen(painter, box, color);
    switch (icon) {
        case Icon::None:
        case Icon::Count: return;
        case Icon::Settings: {
            pen.ring(0, 0, 0.47f, 0.34f);
            for (int k = 0; k < 8; ++k) {
                const float a = static_cast<float>(k) * kPi / 4, c = std::cos(a), s = std::sin(a);
                // Turns a point counter-clockwise in the unit box, before the mapping. For k = 2
                // the angle is 90 degrees and the tooth's outer end moves from (0.92, 0) to (0,
                // 0.92).
                const auto rot = [&](float u, float v) { return Vec2{u * c - v * s, u * s + v * c}; };
                pen.poly({rot(0.55f, -0.15f), rot(0.92f, -0.12f), rot(0.92f, 0.12f), rot(0.55f, 0.15f)});
            }
            return;
        }
        case Icon::Sound:
            speaker(pen);
            // Both arcs share a centre on the speaker's right edge, x = 0.05, and open 45 degrees
            // to either side.
            pen.arc(0.05f, 0, 0.36f, -45, 45, 0.11f);
            pen.arc(0.05f, 0, 0.68f, -45, 45, 0.11f);
            return;
        case Icon::SoundOff:
            speaker(pen);
            pen.stroke({{0.32f, -0.3f}, {0.86f, 0.3f}}, 0.12f);
            pen.stroke({{0.32f, 0.3f}, {0.86f, -0.3f}}, 0.12f);
            return;
        case Icon::Music: note(pen); return;
        case Icon::MusicOff:
            note(pen);
            slash(pen);
            return;
        case Icon::Vibration: phone(pen); return;
        case Icon::VibrationOff:
            phone(pen);
            slash(pen);
            return;
        case Icon::Heart: {
            std::vector<Vec2> pts;
            for (int i = 0; i < 64; ++i) {
                const float t = 2 * kPi * static_cast<float>(i) / 64;
                // The exponent must stay a whole number: sin(t) is negative over half the loop,
                // where a fractional power would give NaN.
                const float x = 16 * std::pow(std::sin(t), 3.0f);
                const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
                // The curve runs from y = -17 at the tip to about 11.9 at the lobes. Adding 2.5
                // centres it, and dividing by 17 fits it to about -0.85 to 0.85; x reaches 16 / 17
                // = 0.94.
                pts.push_back({x / 17.0f, (y + 2.5f) / 17.0f});
            }
            pen.starShaped({0, 0}, pts);
            return;
        }
        case Icon::Dot: pen.disc(0, 0, 0.8f); return;
        case Icon::Check: pen.stroke({{-0.66f, 0.02f}, {-0.2f, -0.46f}, {0.7f, 0.52f}}, 0.26f); return;
        case Icon::Cross:
            pen.stroke({{-0.58f, -0.58f}, {0.58f, 0.58f}}, 0.26f);
            pen.stroke({{-0.58f, 0.58f}, {0.58f, -0.58f}}, 0.26f);
            return;
        case Icon::Coin: {
            // The darker disc goes first and the face sits 0.06 higher. Both reach 0.9 at the top,
            // but the face ends at -0.78 below, so 0.12 of the dark edge shows there.
            pen.disc(0, 0, 0.9f, shade(color, 0.78f));
            pen.disc(0, 0.06f, 0.84f);
            const Color rim = shade(color, 0.72f);
            pen.ring(0, 0.06f, 0.62f, 0.09f, rim);
            std::vector<Vec2> star;
            for (int k = 0; k < 10; ++k) {
                // Ten points 36 degrees apart, starting at the top: even k gives a tip at 0.42,
                // odd k a notch at 0.18. The 0.06 added to y below keeps the star centred on the
                // raised face.
                const float a = kPi / 2 + static_cast<float>(k) * kPi / 5, r = k % 2 ? 0.18f : 0.42f;
                star.push_back({r * std::cos(a), 0.06f + r * std::sin(a)});
            }
            Pen(pen, rim).starShaped({0, 0.06f}, star);
            return;
        }
        case Icon::Arrow:
            // The shaft runs on to 0.2, beneath the head that starts at 0.08, so the two join
            // without a gap.
            pen.poly({{-0.82f, -0.17f}, {0.2f, -0.17f}, {0.2f, 0.17f}, {-0.82f, 0.17f}});
            pen.poly({{0.08f, -0.62f}, {0.9f, 0.0f}, {0.08f, 0.62f}});
            return;
        case Icon::Lock:
            // The shackle comes before the body, whose top at 0.1 hides the legs' lower ends at
            // 0.02. The keyhole comes last, or the body would cover it.
            pen.arc(0, 0.22f, 0.36f, 0, 180, 0.15f);
            pen.stroke({{-0.36f, 0.22f}, {-0.36f, 0.02f}}, 0.15f);
            pen.stroke({{0.36f, 0.22f}, {0.36f, 0.02f}}, 0.15f);
            pen.rounded(-0.62f, -0.82f, 0.62f, 0.1f, 0.14f);
            pen.disc(0, -0.3f, 0.13f, shade(color, 0.55f));
            pen.poly({{-0.05f, -0.62f}, {0.05f, -0.62f}, {0.05f, -0.32f}, {-0.05f, -0.32f}}, shade(color, 0.55f));
            return;
        case Icon::Play: pen.poly({{-0.5f, -0.72f}, {0.78f, 0.0f}, {-0.5f, 0.72f}}); return;
        case Icon::Shop:
            pen.stroke({{-0.96f, 0.62f}, {-0.72f, 0.62f}, {-0.48f, -0.3f}, {0.62f, -0.3f}}, 0.1f);
            // Narrows downwards, from 1.54 wide at the top to 1.16 at the bottom, and stops 0.1
            // above the stroke's lower run at -0.3.
            pen.poly({{-0.68f, 0.4f}, {0.86f, 0.4f}, {0.64f, -0.2f}, {-0.52f, -0.2f}});
            pen.disc(-0.34f, -0.62f, 0.15f);
            pen.disc(0.48f, -0.62f, 0.15f);
            return;
        case Icon::Close:
            pen.ring(0, 0, 0.82f, 0.13f);
            pen.stroke({{-0.38f, -0.38f}, {0.38f, 0.38f}}, 0.15f);
            pen.stroke({{-0.38f, 0.38f}, {0.38f, -0.38f}}, 0.15f);
            return;
        case Icon::Video:
            pen.rounded(-0.86f, -0.5f, 0.34f, 0.5f, 0.14f);
            // Starts at 0.3, inside the body that ends at 0.34, and widens to the right.
            pen.poly({{0.3f, -0.1f}, {0.88f, -0.46f}, {0.88f, 0.46f}, {0.3f, 0.1f}});
            return;
        case Icon::Clock:
            pen.ring(0, 0, 0.8f, 0.14f);
            // The longer hand points up and the shorter one right, which reads three o'clock.
            pen.stroke({{0, 0}, {0, 0.52f}}, 0.12f);
            pen.stroke({{0, 0}, {0.38f, 0}}, 0.12f);
            return;
    }
}

}  // namespace platform

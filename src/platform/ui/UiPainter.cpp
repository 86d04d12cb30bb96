#include "platform/ui/UiPainter.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

/// Drops points that land on the one before them (and a last one on the first). A pill's
/// arcs meet at its sides, and Dear ImGui's anti-aliased fill and strokes turn such a
/// zero-length edge into a long spike of fringe: a dark line through a translucent pill, a
/// pale dash across a highlight, at scales where the arcs' ends coincide.
void dropRepeats(std::vector<ImVec2>& pts, bool closed) {
    constexpr float kNear = 1e-3f;  // [px]
    const auto same = [](const ImVec2& a, const ImVec2& b) {
        return std::fabs(a.x - b.x) < kNear && std::fabs(a.y - b.y) < kNear;
    };
    std::size_t n = 0;
    for (const ImVec2& p : pts)
        if (n == 0 || !same(pts[n - 1], p)) pts[n++] = p;
    if (closed)
        while (n > 1 && same(pts[n - 1], pts[0]))
            --n;
    pts.resize(n);
}

/// Segments for a whole circle of `radiusPx` screen pixels: as few as keep every chord within a
/// third of a pixel of the arc, which the anti-aliased fringe hides. A segment per pixel of
/// radius drew a large circle with twice the triangles and no visible difference.
int circleSegments(float radiusPx) {
    constexpr float kMaxError = 0.35f;  // [px]
    if (radiusPx <= kMaxError) return 12;
    const float n = kPi / std::acos(1.0f - kMaxError / radiusPx);
    return std::clamp(static_cast<int>(std::ceil(n)), 12, 128);
}

}  // namespace

UiPainter::UiPainter(ImDrawList& list, Vec2 screen, ImFont* font, FontSource fonts)
    : list_(list), screen_(screen), font_(font), fonts_(std::move(fonts)) {}

Vec2 UiPainter::toList(Vec2 local) const {
    const Vec2 s = frame_.toScreen.apply(local);
    return {s.x, screen_.y - s.y};
}

unsigned UiPainter::colour(Color c) const {
    const auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a * opacity_));
}

void UiPainter::arcPoints(Vec2 center, float radius, float from, float to, int segments, std::vector<Vec2>& out) {
    segments = std::max(1, segments);
    for (int i = 0; i <= segments; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back(center + Vec2{std::cos(a), std::sin(a)} * radius);
    }
}

void UiPainter::roundedRectPoints(const Rect& r, float radius, std::vector<Vec2>& out, float pixelsPerUnit) {
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(r.width(), r.height()));
    if (radius <= 0.01f) {
        out.insert(out.end(), {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}});
        return;
    }
    const int seg = std::max(3, (circleSegments(radius * pixelsPerUnit) + 3) / 4);  // a quarter's
    const std::size_t first = out.size();
    // Counter-clockwise from the bottom-left corner's arc.
    arcPoints({r.min.x + radius, r.min.y + radius}, radius, kPi, 1.5f * kPi, seg, out);
    arcPoints({r.max.x - radius, r.min.y + radius}, radius, 1.5f * kPi, 2 * kPi, seg, out);
    arcPoints({r.max.x - radius, r.max.y - radius}, radius, 0, 0.5f * kPi, seg, out);
    arcPoints({r.min.x + radius, r.max.y - radius}, radius, 0.5f * kPi, kPi, seg, out);
    // Each arc starts where the one before it ends (within rounding): one point for both, so
    // the outline has no zero-length edges.
    std::size_t n = 0;
    const auto near = [](Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f; };
    for (std::size_t i = first; i < out.size(); ++i)
        if (n == first || !near(out[n - 1], out[i])) out[n++] = out[i];
    while (n > first + 1 && near(out[n - 1], out[first]))
        --n;
    out.resize(n);
}

void UiPainter::fillConvex(const std::vector<Vec2>& points, Color c) {
    if (points.size() < 3 || c.a * opacity_ <= 0) return;
    std::vector<ImVec2> pts;
    pts.reserve(points.size());
    for (const Vec2& p : points) {
        const Vec2 q = toList(p);
        pts.push_back({q.x, q.y});
    }
    // Dear ImGui's anti-aliased fill wants clockwise points in its y-down space.
    float area = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const ImVec2& a = pts[i];
        const ImVec2& b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(pts.begin(), pts.end());
    dropRepeats(pts, true);
    if (pts.size() < 3) return;
    list_.AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), colour(c));
}

void UiPainter::fillStarShaped(Vec2 center, const std::vector<Vec2>& points, Color c) {
    if (points.size() < 3 || c.a * opacity_ <= 0) return;
    // Without anti-aliasing the fan has no seams; the rim drawn after smooths the edge.
    const ImDrawListFlags flags = list_.Flags;
    list_.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    const Vec2 cc = toList(center);
    const unsigned col = colour(c);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 a = toList(points[i]);
        const Vec2 b = toList(points[(i + 1) % points.size()]);
        list_.AddTriangleFilled({cc.x, cc.y}, {a.x, a.y}, {b.x, b.y}, col);
    }
    // The rim goes on as separate segments: joined, a sharp tip (the heart's) grows a miter spike.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 a = toList(points[i]);
        const Vec2 b = toList(points[(i + 1) % points.size()]);
        list_.AddLine({a.x, a.y}, {b.x, b.y}, col, 1.0f);
    }
    list_.Flags = flags;
}

void UiPainter::polyline(const std::vector<Vec2>& points, bool closed, Color c, float thickness) {
    if (points.size() < 2 || c.a * opacity_ <= 0) return;
    std::vector<ImVec2> pts;
    pts.reserve(points.size());
    for (const Vec2& p : points) {
        const Vec2 q = toList(p);
        pts.push_back({q.x, q.y});
    }
    dropRepeats(pts, closed);
    if (pts.size() < 2) return;
    list_.AddPolyline(pts.data(), static_cast<int>(pts.size()), colour(c), closed ? ImDrawFlags_Closed : 0,
                      std::max(0.5f, thickness * frame_.toScreen.uniformScale()));
}

void UiPainter::fillRoundedRect(const Rect& r, float radius, Color c) {
    scratch_.clear();
    roundedRectPoints(r, radius, scratch_, frame_.toScreen.uniformScale());
    fillConvex(scratch_, c);
}

void UiPainter::strokeRoundedRect(const Rect& r, float radius, Color c, float thickness) {
    // The stroke runs inside the rectangle, so a frame never grows past its element.
    const float h = thickness * 0.5f;
    const Rect inner{r.min + Vec2{h}, r.max - Vec2{h}};
    scratch_.clear();
    roundedRectPoints(inner, std::max(0.0f, radius - h), scratch_, frame_.toScreen.uniformScale());
    polyline(scratch_, true, c, thickness);
}

void UiPainter::fillCircle(Vec2 center, float radius, Color c) {
    scratch_.clear();
    arcPoints(center, radius, 0, 2 * kPi, circleSegments(radius * frame_.toScreen.uniformScale()), scratch_);
    scratch_.pop_back();
    fillConvex(scratch_, c);
}

void UiPainter::strokeCircle(Vec2 center, float radius, Color c, float thickness) {
    scratch_.clear();
    arcPoints(center, radius, 0, 2 * kPi, circleSegments(radius * frame_.toScreen.uniformScale()), scratch_);
    scratch_.pop_back();
    polyline(scratch_, true, c, thickness);
}

void UiPainter::fillPie(const Rect& r, float radius, float fraction, bool clockwise, Color c) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (fraction <= 0) return;
    if (fraction >= 1) {
        fillRoundedRect(r, radius, c);
        return;
    }
    // Rays from the centre to the rounded rectangle's outline, which is convex around it.
    std::vector<Vec2> outline;
    roundedRectPoints(r, radius, outline, frame_.toScreen.uniformScale());
    const Vec2 centre = r.center();
    const auto hit = [&](float angle) {
        const Vec2 d{std::cos(angle), std::sin(angle)};
        float best = 1e30f;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Vec2 a = outline[i] - centre, b = outline[(i + 1) % outline.size()] - centre;
            const Vec2 e = b - a;
            const float den = d.x * e.y - d.y * e.x;
            if (std::fabs(den) < 1e-9f) continue;
            const float t = (a.x * e.y - a.y * e.x) / den;  // along the ray
            const float u = (a.x * d.y - a.y * d.x) / den;  // along the edge
            if (t >= 0 && u >= -1e-4f && u <= 1 + 1e-4f) best = std::min(best, t);
        }
        return centre + d * (best < 1e29f ? best : 0.0f);
    };
    const float start = 0.5f * kPi;
    const float sweep = (clockwise ? -2.0f : 2.0f) * kPi * fraction;
    const int steps = std::max(2, static_cast<int>(96 * fraction));
    std::vector<Vec2> pts;
    for (int i = 0; i <= steps; ++i)
        pts.push_back(hit(start + sweep * static_cast<float>(i) / static_cast<float>(steps)));
    fillStarShaped(
        centre,
        [&] {
            std::vector<Vec2> fan{centre};
            fan.insert(fan.end(), pts.begin(), pts.end());
            return fan;
        }(),
        c);
}

void UiPainter::pushClip(const Rect& r) {
    const UiFrame f{r, frame_.toScreen, frame_.scale};
    const Rect b = f.screenBounds();
    list_.PushClipRect({b.min.x, screen_.y - b.max.y}, {b.max.x, screen_.y - b.min.y}, true);
}

void UiPainter::popClip() { list_.PopClipRect(); }

void UiPainter::emitText(ImFont* font, Vec2 topLeft, std::string_view line, float size, unsigned col) {
    list_.AddText(font, size, {topLeft.x, topLeft.y}, col, line.data(), line.data() + line.size());
}

ImFont* UiPainter::fontFor(bool bold, float size) const {
    if (fonts_)
        if (ImFont* f = fonts_(bold, size)) return f;
    return font_;
}

bool UiPainter::twinFits(float twinRadius, float wanted) {
    // A tenth either way is under a pixel on the game's largest labels.
    constexpr float kTolerance = 0.1f;
    return wanted > 0 && std::fabs(twinRadius - wanted) <= kTolerance * wanted;
}

ImFont* UiPainter::twinFor(const ImFont* font, std::string_view line, float size, float outline) const {
    if (!outlines_) return nullptr;
    const OutlineFace twin = outlines_(font);
    if (!twin.font || twin.font->FontSize <= 0) return nullptr;
    // A twin may hold fewer characters than its font.
    for (const char *c = line.data(), *end = c + line.size(); c < end;) {
        unsigned int ch = 0;
        c += ImTextCharFromUtf8(&ch, c, end);
        if (!twin.font->FindGlyphNoFallback(static_cast<ImWchar>(ch))) return nullptr;
    }
    // Drawn at `size`, the twin's glyphs scale as the font's do, and its radius with them.
    return twinFits(twin.radius * size / twin.font->FontSize, outline) ? twin.font : nullptr;
}

/// The text in the outline's colour at each step round a ring of the outline's radius.
void UiPainter::ringOutline(ImFont* font, Vec2 at, std::string_view line, float size, float outline, unsigned col) {
    const int rings = outline > 2.5f ? 16 : 8;
    for (int k = 0; k < rings; ++k) {
        const float ang = 2 * kPi * static_cast<float>(k) / static_cast<float>(rings);
        emitText(font, at + Vec2{std::cos(ang), std::sin(ang)} * outline, line, size, col);
    }
}

void UiPainter::text(const Rect& box, std::string_view text, const TextStyle& style) {
    if (!font_ || text.empty()) return;
    const float scale = frame_.toScreen.uniformScale();
    const float size = style.size * scale;
    if (size < 1) return;
    ImFont* font = fontFor(style.bold, size);
    if (!font) return;
    // Text keeps upright: it follows the element's position and scale, not its rotation.
    const UiFrame f{box, frame_.toScreen, frame_.scale};
    const Rect b = f.screenBounds();
    const Vec2 a = alignFactor(style.align);
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    const float lineHeight = size * 1.15f;
    const float blockHeight = lineHeight * static_cast<float>(lines.size()) - (lineHeight - size);
    // In the draw list's space (y down): the top of the block.
    const float top = (screen_.y - b.max.y) + (b.height() - blockHeight) * (1.0f - a.y);
    const Vec2 shadow{style.shadowOffset.x * scale, -style.shadowOffset.y * scale};
    const float outline = style.outlineWidth * scale;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const ImVec2 sz = font->CalcTextSizeA(size, 1e30f, 0.0f, line.data(), line.data() + line.size());
        const Vec2 at{b.min.x + (b.width() - sz.x) * a.x, top + lineHeight * static_cast<float>(i)};
        if (shadow != Vec2{0}) emitText(font, at + shadow, line, size, colour(style.shadowColor));
        if (outline > 0) {
            const unsigned oc = colour(style.outlineColor);
            if (ImFont* twin = twinFor(font, line, size, outline); twin)
                emitText(twin, at, line, size, oc);
            else
                ringOutline(font, at, line, size, outline, oc);
        }
        const unsigned col = colour(style.color);
        emitText(font, at, line, size, col);
        // Our one font has no bold face: a second pass a hair to the right thickens the strokes.
        if (style.bold && !fonts_) emitText(font, at + Vec2{std::max(1.0f, size * 0.045f), 0}, line, size, col);
    }
}

}  // namespace platform

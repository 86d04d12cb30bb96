#pragma once
// Drawing for widgets: shapes in a widget's local layout space (pixels, y up) handed to a
// Dear ImGui draw list in its own space (pixels, y down). Thicknesses and radii are local
// pixels too, scaled with the element.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiTypes.h"

struct ImDrawList;
struct ImFont;

namespace platform {

/// Picks the font of a style for a pixel size (the window's atlas holds a few sizes; the
/// nearest one at or above the size draws sharpest).
using FontSource = std::function<ImFont*(bool bold, float pixelSize)>;

/// A font's outline twin: the same glyphs and advances, each glyph grown by `radius` font
/// pixels, so an outline is one pass of text under the fill.
struct OutlineFace {
    ImFont* font = nullptr;  ///< nullptr for none
    float radius = 0;        ///< [font px]
};
using OutlineSource = std::function<OutlineFace(const ImFont* fill)>;

class UiPainter {
public:
    /// `font` may be nullptr: text is then skipped. `fonts`, when set, chooses per text.
    UiPainter(ImDrawList& list, Vec2 screen, ImFont* font, FontSource fonts = {});

    void setFrame(const UiFrame& frame) { frame_ = frame; }
    const UiFrame& frame() const { return frame_; }
    ImDrawList& list() { return list_; }
    /// Where outlined text finds its fonts' outline twins; without one, or when a twin's radius
    /// is not the outline asked for, the text is drawn round a ring of offsets instead.
    void setOutlineSource(OutlineSource outlines) { outlines_ = std::move(outlines); }
    /// Whether a twin grown by `twinRadius` [px on screen] draws an outline of `wanted` [px]
    /// closely enough to pass for it.
    static bool twinFits(float twinRadius, float wanted);
    /// Multiplies the alpha of everything drawn after it (a faded element).
    void setOpacity(float opacity) { opacity_ = opacity; }

    void fillRoundedRect(const Rect& r, float radius, Color c);
    void strokeRoundedRect(const Rect& r, float radius, Color c, float thickness);
    void fillCircle(Vec2 center, float radius, Color c);
    void strokeCircle(Vec2 center, float radius, Color c, float thickness);
    /// A convex polygon, any winding.
    void fillConvex(const std::vector<Vec2>& points, Color c);
    /// A polygon that every ray from `center` crosses once (hearts, stars): a fan, then a rim.
    void fillStarShaped(Vec2 center, const std::vector<Vec2>& points, Color c);
    void polyline(const std::vector<Vec2>& points, bool closed, Color c, float thickness);
    void line(Vec2 a, Vec2 b, Color c, float thickness) { polyline({a, b}, false, c, thickness); }
    /// Points on an arc, angles in radians counter-clockwise from +x.
    static void arcPoints(Vec2 center, float radius, float from, float to, int segments, std::vector<Vec2>& out);
    /// Its corners as finely as a circle of their radius, at `pixelsPerUnit` screen pixels a unit.
    static void roundedRectPoints(const Rect& r, float radius, std::vector<Vec2>& out, float pixelsPerUnit = 1);
    /// The part of the rounded rectangle swept clockwise from 12 o'clock by `fraction` of a turn
    /// (counter-clockwise when `clockwise` is false).
    void fillPie(const Rect& r, float radius, float fraction, bool clockwise, Color c);
    /// Clips what follows to a local rectangle (its screen bounds), intersected with the clip so far.
    void pushClip(const Rect& r);
    void popClip();

    struct TextStyle {
        float size = 28;  ///< [local px]
        Color color{};
        Align align = Align::Center;
        bool bold = false;
        float outlineWidth = 0;  ///< [local px]; 0 for none
        Color outlineColor{0, 0, 0, 1};
        Vec2 shadowOffset{0};  ///< [local px, y up]; zero for none
        Color shadowColor{0, 0, 0, 0.5f};
    };
    /// Lines split at '\n', each aligned in `box`.
    void text(const Rect& box, std::string_view text, const TextStyle& style);
    bool hasFont() const { return font_ != nullptr; }

    /// A local point in the draw list's space.
    Vec2 toList(Vec2 local) const;

private:
    unsigned colour(Color c) const;
    void emitText(ImFont* font, Vec2 topLeft, std::string_view line, float size, unsigned col);
    ImFont* fontFor(bool bold, float size) const;
    /// The outline twin of `font` for `line` at `size` with an outline of `outline` [px], when
    /// one fits and holds every character of the line; else nullptr.
    ImFont* twinFor(const ImFont* font, std::string_view line, float size, float outline) const;
    void ringOutline(ImFont* font, Vec2 at, std::string_view line, float size, float outline, unsigned col);

    ImDrawList& list_;
    Vec2 screen_;
    ImFont* font_;
    FontSource fonts_;
    OutlineSource outlines_;
    UiFrame frame_;
    float opacity_ = 1;
    std::vector<Vec2> scratch_;
};

}  // namespace platform

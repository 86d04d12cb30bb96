#pragma once
// Outline twins of the UI fonts. An outlined label used to draw its text once per step round a
// ring (8 or 16 times) in the outline colour; a twin is the same font with every glyph grown
// by the outline's radius (the coverage's maximum within that distance), baked into the atlas
// below its glyphs, so the outline is one draw. A twin keeps its font's advances and size, so
// its text lays out exactly as the font's; only each glyph's box is larger. Private to the
// render module.

#include <cstdint>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace platform::detail {

class OutlineFonts {
public:
    /// The radius baked into a twin, against its font's pixel size: the outline the game's
    /// labels ask for (7% of their size).
    static constexpr float kRadiusPerPixel = 0.07f;

    /// Grows `atlas` (built, its one-channel pixels still held) by a twin of each of `fonts`.
    void bake(ImFontAtlas& atlas, const std::vector<ImFont*>& fonts);
    /// The twin of `fill`, or nullptr.
    ImFont* twinOf(const ImFont* fill) const;
    void clear() { twins_.clear(); }

    /// The coverage of `src` (w x h, one byte a texel) grown by an ellipse of radii `rx`, `ry`
    /// texels: each texel of `dst` ((w + 2 padX) x (h + 2 padY), `src` at its centre) is the
    /// largest source texel within the ellipse around it.
    static void dilate(const std::uint8_t* src, int w, int h, int srcStride, float rx, float ry, int padX, int padY,
                       std::uint8_t* dst, int dstStride);

private:
    std::vector<std::pair<const ImFont*, ImFont*>> twins_;  // font, twin
};

}  // namespace platform::detail

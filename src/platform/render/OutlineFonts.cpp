#include "platform/render/OutlineFonts.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::detail {

namespace {

/// A glyph's box in the atlas, in texels.
struct TexelBox {
    int x = 0, y = 0, w = 0, h = 0;
};

TexelBox texelsOf(const ImFontGlyph& g, int width, int height) {
    const int x0 = static_cast<int>(std::lround(g.U0 * static_cast<float>(width)));
    const int y0 = static_cast<int>(std::lround(g.V0 * static_cast<float>(height)));
    const int x1 = static_cast<int>(std::lround(g.U1 * static_cast<float>(width)));
    const int y1 = static_cast<int>(std::lround(g.V1 * static_cast<float>(height)));
    return {x0, y0, x1 - x0, y1 - y0};
}

/// One grown glyph waiting for its place below the atlas.
struct Grown {
    ImFont* font;
    int glyph;        // index in the font's glyphs
    TexelBox source;  // the glyph's own texels
    float rx, ry;     // the radius in texels (the small sizes are rasterised twice as wide)
    int padX, padY;
    TexelBox placed;  // where the grown texels go
};

/// The glyphs a twin holds grown: the printable ASCII ones, every character of the game's
/// outlined labels.
bool grows(const ImFontGlyph& g) {
    return g.Visible && g.Codepoint > 0x20 && g.Codepoint < 0x7f && g.X1 > g.X0 && g.Y1 > g.Y0;
}

/// The rest of ASCII's glyphs (the space) a twin keeps as they are: they draw nothing. (The
/// tab, made from the space, is made again.)
bool keeps(const ImFontGlyph& g) { return !g.Visible && g.Codepoint < 0x80 && g.Codepoint != '\t'; }

}  // namespace

void OutlineFonts::dilate(const std::uint8_t* src, int w, int h, int srcStride, float rx, float ry, int padX, int padY,
                          std::uint8_t* dst, int dstStride) {
    const int outW = w + 2 * padX, outH = h + 2 * padY;
    // The ellipse row by row: the half width at each row offset, rounded to whole texels (the
    // glyph's own anti-aliasing stays on the grown edge).
    const int reachY = std::min(padY, static_cast<int>(std::lround(ry)));
    std::vector<int> half(static_cast<std::size_t>(2 * reachY + 1));
    for (int dy = -reachY; dy <= reachY; ++dy) {
        const float t = ry > 0 ? static_cast<float>(dy) / ry : 0.0f;
        half[static_cast<std::size_t>(dy + reachY)] =
            std::min(padX, static_cast<int>(std::lround(rx * std::sqrt(std::max(0.0f, 1 - t * t)))));
    }
    const int widest = *std::max_element(half.begin(), half.end());
    // levels[k]: each source row, padded, at its largest within k texels either side.
    const auto row = static_cast<std::size_t>(outW);
    std::vector<std::uint8_t> levels(static_cast<std::size_t>(widest + 1) * row * static_cast<std::size_t>(h), 0);
    const auto level = [&](int k, int y) { return levels.data() + (static_cast<std::size_t>(k) * h + y) * row; };
    for (int y = 0; y < h; ++y)
        std::memcpy(level(0, y) + padX, src + static_cast<std::ptrdiff_t>(y) * srcStride, static_cast<std::size_t>(w));
    for (int k = 1; k <= widest; ++k)
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* in = level(k - 1, y);
            std::uint8_t* out = level(k, y);
            out[0] = std::max(in[0], in[1]);
            for (int x = 1; x + 1 < outW; ++x)
                out[x] = std::max(in[x - 1], std::max(in[x], in[x + 1]));
            out[outW - 1] = std::max(in[outW - 2], in[outW - 1]);
        }
    for (int y = 0; y < outH; ++y) {
        std::uint8_t* out = dst + static_cast<std::ptrdiff_t>(y) * dstStride;
        std::memset(out, 0, row);
        for (int dy = -reachY; dy <= reachY; ++dy) {
            const int sy = y - padY + dy;
            if (sy < 0 || sy >= h) continue;
            const std::uint8_t* in = level(half[static_cast<std::size_t>(dy + reachY)], sy);
            for (int x = 0; x < outW; ++x)
                out[x] = std::max(out[x], in[x]);
        }
    }
}

namespace {

/// Each visible glyph of `fonts` to grow, with its radius and its grown box's size.
std::vector<Grown> glyphsToGrow(const std::vector<ImFont*>& fonts, int width, int height) {
    std::vector<Grown> grown;
    for (ImFont* font : fonts) {
        const float radius = OutlineFonts::kRadiusPerPixel * font->FontSize;  // [font px]
        for (int i = 0; i < font->Glyphs.Size; ++i) {
            const ImFontGlyph& g = font->Glyphs[i];
            const TexelBox box = texelsOf(g, width, height);
            if (!grows(g) || box.w <= 0 || box.h <= 0) continue;
            Grown e{font,
                    i,
                    box,
                    radius * static_cast<float>(box.w) / (g.X1 - g.X0),
                    radius * static_cast<float>(box.h) / (g.Y1 - g.Y0),
                    0,
                    0,
                    {}};
            e.padX = static_cast<int>(std::ceil(e.rx));
            e.padY = static_cast<int>(std::ceil(e.ry));
            e.placed.w = e.source.w + 2 * e.padX;
            e.placed.h = e.source.h + 2 * e.padY;
            if (e.placed.w + 2 <= width) grown.push_back(e);  // always, at the atlas's widths
        }
    }
    return grown;
}

/// Places the grown boxes in rows from `top` down (the tallest first, so that rows waste
/// little), a clear texel round each so that filtering never reads a neighbour; the height the
/// atlas then needs.
int placeInRows(std::vector<Grown>& grown, int width, int top) {
    std::stable_sort(grown.begin(), grown.end(),
                     [](const Grown& a, const Grown& b) { return a.placed.h > b.placed.h; });
    int x = 1, y = top + 1, rowHeight = 0;
    for (Grown& e : grown) {
        if (x + e.placed.w + 1 > width) {
            x = 1;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        e.placed.x = x;
        e.placed.y = y;
        x += e.placed.w + 1;
        rowHeight = std::max(rowHeight, e.placed.h);
    }
    return y + rowHeight + 1;
}

/// The texture grew downwards from `oldHeight` to `height`: every texture coordinate already
/// handed out keeps its texel.
void keepTexels(ImFontAtlas& atlas, int oldHeight, int height) {
    const float keep = static_cast<float>(oldHeight) / static_cast<float>(height);
    for (ImFont* font : atlas.Fonts)
        for (ImFontGlyph& g : font->Glyphs) {
            g.V0 *= keep;
            g.V1 *= keep;
        }
    atlas.TexUvWhitePixel.y *= keep;
    for (ImVec4& line : atlas.TexUvLines) {
        line.y *= keep;
        line.w *= keep;
    }
    atlas.TexHeight = height;
    atlas.TexUvScale = {1.0f / static_cast<float>(atlas.TexWidth), 1.0f / static_cast<float>(height)};
}

/// The twin of `font`: its ASCII glyphs, each grown and pointed at its grown texels. A character
/// a twin lacks finds no glyph in it.
ImFont* makeTwin(ImFont* font, const std::vector<Grown>& grown, int width, int height) {
    ImFont* twin = IM_NEW(ImFont)(*font);
    twin->FallbackGlyph = nullptr;
    twin->Glyphs.clear();
    for (const ImFontGlyph& g : font->Glyphs)
        if (keeps(g)) twin->Glyphs.push_back(g);
    for (const Grown& e : grown) {
        if (e.font != font) continue;
        ImFontGlyph g = font->Glyphs[e.glyph];
        const float growX = static_cast<float>(e.padX) * (g.X1 - g.X0) / static_cast<float>(e.source.w);
        const float growY = static_cast<float>(e.padY) * (g.Y1 - g.Y0) / static_cast<float>(e.source.h);
        g.X0 -= growX;
        g.X1 += growX;
        g.Y0 -= growY;
        g.Y1 += growY;
        g.U0 = static_cast<float>(e.placed.x) / static_cast<float>(width);
        g.U1 = static_cast<float>(e.placed.x + e.placed.w) / static_cast<float>(width);
        g.V0 = static_cast<float>(e.placed.y) / static_cast<float>(height);
        g.V1 = static_cast<float>(e.placed.y + e.placed.h) / static_cast<float>(height);
        twin->Glyphs.push_back(g);
    }
    twin->BuildLookupTable();
    return twin;
}

}  // namespace

void OutlineFonts::bake(ImFontAtlas& atlas, const std::vector<ImFont*>& fonts) {
    twins_.clear();
    if (!atlas.TexPixelsAlpha8 || atlas.TexWidth <= 0 || atlas.TexHeight <= 0) return;
    const int width = atlas.TexWidth, oldHeight = atlas.TexHeight;
    std::vector<Grown> grown = glyphsToGrow(fonts, width, oldHeight);
    if (grown.empty()) return;
    const int height = placeInRows(grown, width, oldHeight);

    auto* pixels = static_cast<unsigned char*>(IM_ALLOC(static_cast<std::size_t>(width) * height));
    std::memcpy(pixels, atlas.TexPixelsAlpha8, static_cast<std::size_t>(width) * oldHeight);
    std::memset(pixels + static_cast<std::ptrdiff_t>(width) * oldHeight, 0,
                static_cast<std::size_t>(width) * (height - oldHeight));
    for (const Grown& e : grown)
        dilate(pixels + static_cast<std::ptrdiff_t>(e.source.y) * width + e.source.x, e.source.w, e.source.h, width,
               e.rx, e.ry, e.padX, e.padY, pixels + static_cast<std::ptrdiff_t>(e.placed.y) * width + e.placed.x,
               width);
    IM_FREE(atlas.TexPixelsAlpha8);
    atlas.TexPixelsAlpha8 = pixels;
    keepTexels(atlas, oldHeight, height);

    for (ImFont* font : fonts) {
        ImFont* twin = makeTwin(font, grown, width, height);
        atlas.Fonts.push_back(twin);  // the atlas frees it with its own fonts
        twins_.push_back({font, twin});
    }
}

ImFont* OutlineFonts::twinOf(const ImFont* fill) const {
    for (const auto& [font, twin] : twins_)
        if (font == fill) return twin;
    return nullptr;
}

}  // namespace platform::detail

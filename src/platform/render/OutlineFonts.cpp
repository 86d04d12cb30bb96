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

}  // namespace

void OutlineFonts::dilate(const std::uint8_t* src, int w, int h, int srcStride, float rx, float ry, int padX, int padY,
                          std::uint8_t* dst, int dstStride) {
    const int outW = w + 2 * padX, outH = h + 2 * padY;
    for (int y = 0; y < outH; ++y)
        std::memset(dst + static_cast<std::ptrdiff_t>(y) * dstStride, 0, static_cast<std::size_t>(outW));
    // Every offset within reach, weighted by how much of it the ellipse covers: full inside the
    // radius, fading over the texel beyond it, so a radius between whole texels still shows.
    const int reachX = std::min(padX, static_cast<int>(std::ceil(rx))),
              reachY = std::min(padY, static_cast<int>(std::ceil(ry)));
    for (int dy = -reachY; dy <= reachY; ++dy)
        for (int dx = -reachX; dx <= reachX; ++dx) {
            const float ex = rx > 0 ? static_cast<float>(dx) / rx : (dx == 0 ? 0.0f : 2.0f);
            const float ey = ry > 0 ? static_cast<float>(dy) / ry : (dy == 0 ? 0.0f : 2.0f);
            // The distance in radii, turned into texels along the offset's own direction.
            const float along = std::sqrt(ex * ex + ey * ey);
            const float texels = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
            const float beyond = along <= 1 ? 0.0f : texels * (1 - 1 / along);
            const int weight = static_cast<int>(std::lround(std::clamp(1 - beyond, 0.0f, 1.0f) * 256));
            if (weight <= 0) continue;
            // Source texel (x, y) lands on output (x + padX + dx, y + padY + dy).
            for (int y = 0; y < h; ++y) {
                std::uint8_t* out = dst + static_cast<std::ptrdiff_t>(y + padY + dy) * dstStride + padX + dx;
                const std::uint8_t* in = src + static_cast<std::ptrdiff_t>(y) * srcStride;
                for (int x = 0; x < w; ++x) {
                    const auto v = static_cast<std::uint8_t>((in[x] * weight) >> 8);
                    out[x] = std::max(out[x], v);
                }
            }
        }
}

void OutlineFonts::bake(ImFontAtlas& atlas, const std::vector<ImFont*>& fonts) {
    twins_.clear();
    if (!atlas.TexPixelsAlpha8 || atlas.TexWidth <= 0 || atlas.TexHeight <= 0) return;
    const int width = atlas.TexWidth, oldHeight = atlas.TexHeight;
    // Each visible glyph's grown box, placed in rows below the atlas's own glyphs, a clear
    // texel round each so that filtering never reads a neighbour.
    std::vector<Grown> grown;
    int x = 1, y = oldHeight + 1, rowHeight = 0;
    for (ImFont* font : fonts) {
        const float radius = kRadiusPerPixel * font->FontSize;  // [font px]
        for (int i = 0; i < font->Glyphs.Size; ++i) {
            const ImFontGlyph& g = font->Glyphs[i];
            const TexelBox box = texelsOf(g, width, oldHeight);
            if (!g.Visible || box.w <= 0 || box.h <= 0 || g.X1 <= g.X0 || g.Y1 <= g.Y0) continue;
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
            e.placed.w = box.w + 2 * e.padX;
            e.placed.h = box.h + 2 * e.padY;
            if (e.placed.w + 2 > width) continue;  // cannot happen with the atlas's own widths
            if (x + e.placed.w + 1 > width) {
                x = 1;
                y += rowHeight + 1;
                rowHeight = 0;
            }
            e.placed.x = x;
            e.placed.y = y;
            x += e.placed.w + 1;
            rowHeight = std::max(rowHeight, e.placed.h);
            grown.push_back(e);
        }
    }
    if (grown.empty()) return;
    const int height = y + rowHeight + 1;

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

    // The texture grew downwards: every texture coordinate already handed out keeps its texel.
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
    atlas.TexUvScale = {1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)};

    // The twins: their fonts' glyphs, each grown and pointed at its grown texels.
    for (ImFont* font : fonts) {
        ImFont* twin = IM_NEW(ImFont)(*font);
        twin->FallbackGlyph = nullptr;
        for (const Grown& e : grown) {
            if (e.font != font) continue;
            ImFontGlyph& g = twin->Glyphs[e.glyph];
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
        }
        twin->BuildLookupTable();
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

// The outline twins baked into the UI font atlas: the grown coverage, the twins' glyph boxes
// and texels, and the atlas's own glyphs still finding theirs once the texture has grown.

#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "platform/render/OutlineFonts.h"

using platform::detail::OutlineFonts;

namespace {

struct Grown {
    int w, h;
    std::vector<std::uint8_t> px;
    int at(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
};

Grown dilated(const std::vector<std::uint8_t>& src, int w, int h, float rx, float ry) {
    const int padX = static_cast<int>(std::ceil(rx)), padY = static_cast<int>(std::ceil(ry));
    Grown g{w + 2 * padX, h + 2 * padY, {}};
    g.px.assign(static_cast<std::size_t>(g.w * g.h), 77);  // dilate must clear it
    OutlineFonts::dilate(src.data(), w, h, w, rx, ry, padX, padY, g.px.data(), g.w);
    return g;
}

TEST(OutlineFonts, DilationFillsTheEllipseAroundEachTexelAndNothingBeyondIt) {
    struct Case {
        const char* what;
        float rx, ry;
    };
    // One full texel grown: full within its ellipse of radii rx, ry (to the nearest texel),
    // empty a texel beyond it.
    for (const Case& c : {Case{"round, whole", 2, 2}, Case{"round, between texels", 2.5f, 2.5f},
                          Case{"twice as wide (an oversampled size)", 4, 2}, Case{"under a texel", 0.6f, 0.6f},
                          Case{"large", 8.4f, 8.4f}}) {
        SCOPED_TRACE(c.what);
        const Grown g = dilated({255}, 1, 1, c.rx, c.ry);
        const int cx = g.w / 2, cy = g.h / 2;
        ASSERT_EQ(g.w, 1 + 2 * static_cast<int>(std::ceil(c.rx)));
        ASSERT_EQ(g.h, 1 + 2 * static_cast<int>(std::ceil(c.ry)));
        int full = 0;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                const float dx = static_cast<float>(x - cx), dy = static_cast<float>(y - cy);
                const float inside = std::hypot(dx / (c.rx - 0.5f), dy / (c.ry - 0.5f));
                const float outside = std::hypot(dx / (c.rx + 1), dy / (c.ry + 1));
                const int v = g.at(x, y);
                EXPECT_TRUE(v == 0 || v == 255) << x << "," << y;
                if (inside <= 1) {
                    EXPECT_EQ(v, 255) << x << "," << y;
                }
                if (outside >= 1) {
                    EXPECT_EQ(v, 0) << x << "," << y;
                }
                full += v == 255;
            }
        // As many texels as the ellipse covers, to within its rim.
        const float area = std::numbers::pi_v<float> * c.rx * c.ry;
        EXPECT_NEAR(static_cast<float>(full), area, 2 * std::numbers::pi_v<float> * (std::max(c.rx, c.ry) + 0.5f));
    }
}

TEST(OutlineFonts, DilationKeepsTheCoverageAndGrowsAnEdgeByTheRadius) {
    // A soft vertical edge: 0, 128, 255, 255 across; grown by 3 texels it moves out by 3.
    const std::vector<std::uint8_t> src = {0, 128, 255, 255, 0, 128, 255, 255, 0, 128, 255, 255};
    const Grown g = dilated(src, 4, 3, 3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_GE(g.at(x + 3, y + 3), src[static_cast<std::size_t>(y * 4 + x)]);
    // The middle row, from the left: the half-covered texel now sits 3 texels further out.
    const int row = 3 + 1;
    EXPECT_EQ(g.at(0, row), 0);
    EXPECT_EQ(g.at(1, row), 128);
    EXPECT_EQ(g.at(2, row), 255);
}

std::vector<char> boldFace() {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int texel(const ImFontAtlas& a, float u, float v) {
    const int x = static_cast<int>(u * static_cast<float>(a.TexWidth));
    const int y = static_cast<int>(v * static_cast<float>(a.TexHeight));
    return a.TexPixelsAlpha8[y * a.TexWidth + x];
}

TEST(OutlineFonts, TwinsGrowEachGlyphByTheRadiusAndTheAtlasKeepsItsOwnTexels) {
    std::vector<char> face = boldFace();
    ASSERT_FALSE(face.empty()) << "the game's bold face is missing";
    ImFontAtlas atlas;
    std::vector<ImFont*> fonts;
    for (const auto& [px, oversample] : {std::pair{24.0f, 2}, std::pair{80.0f, 1}}) {
        ImFontConfig cfg;
        cfg.FontDataOwnedByAtlas = false;
        cfg.OversampleH = oversample;
        fonts.push_back(atlas.AddFontFromMemoryTTF(face.data(), static_cast<int>(face.size()), px, &cfg));
    }
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    ASSERT_TRUE(atlas.Build());
    const int oldHeight = atlas.TexHeight;
    const std::vector<std::uint8_t> before(atlas.TexPixelsAlpha8, atlas.TexPixelsAlpha8 + atlas.TexWidth * oldHeight);
    std::vector<std::vector<ImFontGlyph>> glyphs;
    for (ImFont* f : fonts)
        glyphs.emplace_back(f->Glyphs.begin(), f->Glyphs.end());
    const ImVec2 white = atlas.TexUvWhitePixel;

    OutlineFonts outlines;
    outlines.bake(atlas, fonts);
    ASSERT_GT(atlas.TexHeight, oldHeight);
    EXPECT_FLOAT_EQ(atlas.TexUvScale.y, 1.0f / static_cast<float>(atlas.TexHeight));
    EXPECT_EQ(texel(atlas, atlas.TexUvWhitePixel.x, atlas.TexUvWhitePixel.y),
              before[static_cast<std::size_t>(static_cast<int>(white.y * oldHeight) * atlas.TexWidth +
                                              static_cast<int>(white.x * atlas.TexWidth))]);

    for (std::size_t f = 0; f < fonts.size(); ++f) {
        const ImFont* fill = fonts[f];
        const ImFont* twin = outlines.twinOf(fill);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(outlines.twinOf(twin), nullptr);
        EXPECT_EQ(twin->FontSize, fill->FontSize);
        const float radius = OutlineFonts::kRadiusPerPixel * fill->FontSize;
        // The same text lays out the same: the advances are the font's.
        const char* text = "LEVEL 20 x2 00:49";
        EXPECT_EQ(twin->CalcTextSizeA(48, 1e30f, 0, text).x, fill->CalcTextSizeA(48, 1e30f, 0, text).x);
        // Only ASCII is grown: a line with another character goes round the ring instead.
        ASSERT_NE(fill->FindGlyphNoFallback(0xe9), nullptr);
        EXPECT_EQ(twin->FindGlyphNoFallback(0xe9), nullptr);
        ASSERT_NE(twin->FindGlyphNoFallback(' '), nullptr);
        EXPECT_FALSE(twin->FindGlyphNoFallback(' ')->Visible);
        int checked = 0;
        for (const char* c = "AgW2:"; *c; ++c) {
            SCOPED_TRACE(std::string(fill == fonts[0] ? "24 px, '" : "80 px, '") + *c + "'");
            const ImFontGlyph& g = *fill->FindGlyph(static_cast<ImWchar>(*c));
            const ImFontGlyph& t = *twin->FindGlyph(static_cast<ImWchar>(*c));
            const ImFontGlyph& old = *std::find_if(glyphs[f].begin(), glyphs[f].end(),
                                                   [&](const ImFontGlyph& o) { return o.Codepoint == g.Codepoint; });
            EXPECT_EQ(t.AdvanceX, g.AdvanceX);
            // The font's own glyph points at the same texels as before the atlas grew.
            EXPECT_FLOAT_EQ(g.V0 * static_cast<float>(atlas.TexHeight), old.V0 * static_cast<float>(oldHeight));
            EXPECT_FLOAT_EQ(g.V1 * static_cast<float>(atlas.TexHeight), old.V1 * static_cast<float>(oldHeight));
            // Grown on every side by the radius, rounded up to whole texels (half pixels across
            // for an oversampled size).
            const float texelX = 1.0f / static_cast<float>(fill == fonts[0] ? 2 : 1);
            for (const float grow : {g.X0 - t.X0, t.X1 - g.X1})
                EXPECT_TRUE(grow >= radius - 1e-3f && grow < radius + texelX + 1e-3f) << grow << " for " << radius;
            for (const float grow : {g.Y0 - t.Y0, t.Y1 - g.Y1})
                EXPECT_TRUE(grow >= radius - 1e-3f && grow < radius + 1 + 1e-3f) << grow << " for " << radius;
            // Its texels are the font's glyph grown: as many texels a pixel as the glyph's, and
            // full wherever the glyph's centre texel, grown, reaches.
            const float tw = (t.U1 - t.U0) * static_cast<float>(atlas.TexWidth);
            const float gw = (g.U1 - g.U0) * static_cast<float>(atlas.TexWidth);
            EXPECT_NEAR(tw / (t.X1 - t.X0), gw / (g.X1 - g.X0), 1e-3f);
            EXPECT_GE(t.V0, static_cast<float>(oldHeight) / static_cast<float>(atlas.TexHeight));
            const float midU = (g.U0 + g.U1) / 2, midV = (g.V0 + g.V1) / 2;
            const float tMidU = (t.U0 + t.U1) / 2, tMidV = (t.V0 + t.V1) / 2;
            EXPECT_GE(texel(atlas, tMidU, tMidV), texel(atlas, midU, midV));
            // A clear texel left of the twin's box: filtering never reads its neighbour.
            EXPECT_EQ(texel(atlas, t.U0 - 0.5f / static_cast<float>(atlas.TexWidth), tMidV), 0);
            ++checked;
        }
        EXPECT_EQ(checked, 5);
    }
}

}  // namespace

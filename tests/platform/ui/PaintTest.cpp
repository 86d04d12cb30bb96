#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

using namespace platform;
using platform::test::UiFixture;

namespace {

// Painting into a real draw list with Dear ImGui's built-in font, without a window.
class Paint : public UiFixture {
protected:
    Paint() {
        ctx_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // no settings file from a test
        io.DisplaySize = {1280, 720};
        io.DeltaTime = 1.0f / 60;
        unsigned char* pixels;
        int w, h;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::NewFrame();
    }
    ~Paint() override {
        ImGui::EndFrame();
        ImGui::DestroyContext(ctx_);
    }

    /// Paints the whole UI into a fresh list and returns its vertices.
    std::vector<ImDrawVert> paint() {
        ImDrawList list(ImGui::GetDrawListSharedData());
        list._ResetForNewFrame();
        list.PushClipRectFullScreen();
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
        ui.paint(list);
        return {list.VtxBuffer.begin(), list.VtxBuffer.end()};
    }

    ImGuiContext* ctx_;
};

TEST_F(Paint, EveryIconAndWidgetDraws) {
    auto& img = element("icon", {0.5f, 0.5f}, {0, 0}, {96, 96}).addComponent<Image>();
    for (int i = 1; i < static_cast<int>(Icon::Count); ++i) {
        img.sprite = Sprite::ofIcon(static_cast<Icon>(i));
        EXPECT_FALSE(paint().empty()) << "icon " << i;
    }
    img.sprite = Sprite::frame(12, 4);
    EXPECT_FALSE(paint().empty());
    img.object().setActive(false);

    auto& label = element("label", {0.5f, 0.5f}, {0, 0}, {400, 80}).addComponent<TextLabel>();
    label.text = "LEVEL 12\n00:59";
    label.outlineWidth = 2;
    label.bold = true;
    const std::size_t withText = paint().size();
    label.text.clear();
    EXPECT_GT(withText, paint().size() + 100);

    element("slider", {0.5f, 0.5f}, {0, -200}, {400, 60}).addComponent<Slider>().setValue(0.5f);
    element("stick", {0, 0}, {150, 150}, {240, 240}).addComponent<Joystick>();
    SceneObject& b = element("button", {0.5f, 0.5f}, {0, 200}, {200, 80});
    b.addComponent<Image>().sprite = Sprite::solid(20);
    b.addComponent<Button>();
    input.injectMouseButton(MouseButton::Left, true, centre(b));  // drawn pressed
    step();
    EXPECT_GT(paint().size(), 50u);
}

TEST_F(Paint, ScreenIsFlippedIntoTheDrawListAndFillsSweepClockwise) {
    // An element in the bottom-left corner lands at the bottom of the draw list's y-down space.
    auto& corner = element("corner", {0, 0}, {0, 0}, {100, 100}).addComponent<Image>();
    for (const ImDrawVert& v : paint()) {
        EXPECT_LE(v.pos.x, 102);
        EXPECT_GE(v.pos.y, 720 - 102);
    }
    corner.object().setActive(false);

    auto& clock = element("clock", {0.5f, 0.5f}, {0, 0}, {200, 200}).addComponent<Image>();
    clock.sprite = Sprite::circle();
    clock.fillMethod = Image::FillMethod::Radial;
    clock.setFillAmount(0.5f);
    const auto half = paint();
    ASSERT_FALSE(half.empty());
    for (const ImDrawVert& v : half)
        EXPECT_GE(v.pos.x, 640 - 2) << "half a turn from 12 o'clock, clockwise, is the right half";

    clock.setFillAmount(0);
    EXPECT_TRUE(paint().empty());
}

TEST(RoundedOutline, HasNoZeroLengthEdgesWhereItsArcsMeet) {
    // A pill's arcs meet at its sides and a card's at nothing when its radius is half its
    // height: a repeated point there once made the anti-aliased fill throw a spike of fringe
    // across the shape (the dark line through the gold counter at 800 x 600, the dashes on the
    // buttons' highlights at 1200 x 700).
    const Rect shapes[] = {{{503.1f, 546.4f}, {648.1f, 587.6f}},
                           {{10, 10}, {60, 30}},
                           {{0.3f, 0.7f}, {280.9f, 25.2f}},
                           {{100, 100}, {140, 140}}};
    for (const Rect& r : shapes)
        for (const float radius : {1e6f, 10.0f, 0.5f * r.height()}) {
            std::vector<Vec2> pts;
            UiPainter::roundedRectPoints(r, radius, pts);
            ASSERT_GE(pts.size(), 4u);
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const Vec2 d = pts[(i + 1) % pts.size()] - pts[i];
                EXPECT_GT(std::max(std::fabs(d.x), std::fabs(d.y)), 1e-3f)
                    << r.width() << "x" << r.height() << " radius " << radius << ": point " << i << " repeats";
            }
        }
}

TEST(RoundedOutline, ItsCornersStayWithinAThirdOfAPixelOfTheirArcsAtEveryScale) {
    // A square whose corners' radius is half its side is a circle: every chord's middle is
    // measured against it, in screen pixels, from a handle's dot to a full-screen button's.
    for (const float radius : {1.5f, 6.0f, 20.0f, 48.0f, 150.0f})
        for (const float pixelsPerUnit : {0.5f, 1.0f, 2.5f}) {
            const Rect r{{0, 0}, {2 * radius, 2 * radius}};
            std::vector<Vec2> pts;
            UiPainter::roundedRectPoints(r, radius, pts, pixelsPerUnit);
            ASSERT_GE(pts.size(), 12u);
            float worst = 0;
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const Vec2 mid = 0.5f * (pts[i] + pts[(i + 1) % pts.size()]);
                worst = std::max(worst, radius - std::hypot(mid.x - radius, mid.y - radius));
            }
            EXPECT_LE(worst * pixelsPerUnit, 0.36f) << "radius " << radius << " at " << pixelsPerUnit << " px a unit";
        }
}

}  // namespace

namespace {

// An outlined label draws its outline with the font's outline twin in one pass when the twin's
// radius, at the label's size, is the outline asked for; otherwise round a ring of offsets.
TEST_F(Paint, OutlinedTextTakesTheTwinOnlyWhenItsRadiusIsTheOutline) {
    auto& label = element("label", {0.5f, 0.5f}, {0, 0}, {400, 80}).addComponent<TextLabel>();
    label.text = "LEVEL";
    label.fontSize = 40;
    label.outlineWidth = 2.8f;  // over 2.5 px: a ring of 16
    label.outlineColor = {1, 0, 0, 1};
    label.color = {1, 1, 1, 1};
    ImFont* font = ImGui::GetFont();
    const float fits = label.outlineWidth * font->FontSize / label.fontSize;  // [font px]

    struct Case {
        const char* what;
        bool source;
        float radius;  // [font px] of the twin; 0 for none
        int passes;    // of the label's text
    };
    const Case cases[] = {
        {"no source: the ring", false, 0, 16 + 1},
        {"no twin: the ring", true, 0, 16 + 1},
        {"the radius asked for", true, fits, 1 + 1},
        {"a twentieth thinner", true, fits * 0.95f, 1 + 1},
        {"a fifth thicker: the ring", true, fits * 1.2f, 16 + 1},
        {"a fifth thinner: the ring", true, fits * 0.8f, 16 + 1},
    };
    const std::size_t perPass = 5 * 4;  // five glyphs, four corners each
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.setOutlineSource(c.source ? OutlineSource([&](const ImFont* fill) {
            EXPECT_EQ(fill, font);
            return c.radius > 0 ? OutlineFace{font, c.radius} : OutlineFace{};
        })
                                     : OutlineSource());
        const std::vector<ImDrawVert> v = paint();
        ASSERT_EQ(v.size(), perPass * static_cast<std::size_t>(c.passes));
        // The fill goes last, white; every pass before it is the outline's red.
        EXPECT_EQ(v.back().col, IM_COL32(255, 255, 255, 255));
        EXPECT_EQ(v.front().col, IM_COL32(255, 0, 0, 255));
        // The twin lays its glyphs where the fill's go (its own glyphs are the grown ones).
        if (c.passes == 2)
            for (std::size_t i = 0; i < perPass; ++i) {
                EXPECT_EQ(v[i].pos.x, v[perPass + i].pos.x);
                EXPECT_EQ(v[i].pos.y, v[perPass + i].pos.y);
            }
    }
}

TEST(PaintOutline, ATwinPassesForAnOutlineWithinATenthOfIt) {
    struct Case {
        float twin, wanted;
        bool fits;
    };
    for (const Case& c : {Case{2, 2, true}, Case{1.82f, 2, true}, Case{2.19f, 2, true}, Case{1.75f, 2, false},
                          Case{2.3f, 2, false}, Case{8.4f, 8.4f, true}, Case{1, 0, false}, Case{0, 2, false}})
        EXPECT_EQ(UiPainter::twinFits(c.twin, c.wanted), c.fits) << c.twin << " for " << c.wanted;
}

}  // namespace

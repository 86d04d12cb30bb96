/*
 * Places UI elements under a canvas and compares their screen rectangles with values worked out by
 * hand, for several screen sizes, scale modes, safe areas and layout groups. Screen coordinates
 * start at the bottom left with y pointing up, and the layout is designed for 1280 x 720. A canvas
 * turns the screen size into one scale factor that multiplies offsets and sizes alike. Tests
 * change properties and read the rectangles straight away, with no step or layout call in between.
 * Press handling is tested on the same tree, by asking which handler lies under a point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/TextLabel.h"

using namespace platform;
using platform::test::UiFixture;

namespace {

void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.min.x, want.min.x, 1e-3f) << what;
    EXPECT_NEAR(got.min.y, want.min.y, 1e-3f) << what;
    EXPECT_NEAR(got.max.x, want.max.x, 1e-3f) << what;
    EXPECT_NEAR(got.max.y, want.max.y, 1e-3f) << what;
}

// Adds nothing to the fixture; it gives the tests their suite name. The game, ui, canvas, root and
// element() used below come from UiFixture.
class Layout : public UiFixture {};

// The same layout on the reference screen, on a bigger 16:9 one, and on an ultra-wide one,
// where fitting keeps the reference frame whole and the extra width goes to the sides.
TEST_F(Layout, AnchoredElementsFollowTheScreen) {
    // The pivot follows the anchor: an element anchored at (0, 0) is placed by its bottom-left
    // corner, and one at (1, 1) by its top-right corner.
    SceneObject& corner = element("corner", {0, 0}, {20, 20}, {100, 50});  // bottom-left
    SceneObject& topRight = element("topRight", {1, 1}, {-10, -10}, {80, 80});
    SceneObject& panel = game.createObject("panel", root);
    panel.addComponent<UiRect>().stretch(40);
    SceneObject& inPanel = element("inPanel", {0.5f, 0.5f}, {0, 100}, {200, 60}, &panel);

    struct Case {
        Vec2 screen;
        float scale;
    };
    // The scale is the smaller of the two ratios to the reference. For 2560 x 1080 these are 2 and
    // 1.5, so 1.5 is used.
    for (const Case& c : {Case{{1280, 720}, 1.0f}, Case{{1920, 1080}, 1.5f}, Case{{2560, 1080}, 1.5f}}) {
        ui.setScreenSize(c.screen);
        const float s = c.scale;
        const std::string at = std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y));
        // At scale 1.5 the corner element spans from (30, 30) to (180, 105).
        expectRect(corner.getComponent<UiRect>()->screenRect(), {{20 * s, 20 * s}, {120 * s, 70 * s}}, "corner " + at);
        expectRect(topRight.getComponent<UiRect>()->screenRect(),
                   {{c.screen.x - 90 * s, c.screen.y - 90 * s}, {c.screen.x - 10 * s, c.screen.y - 10 * s}},
                   "top right " + at);
        expectRect(panel.getComponent<UiRect>()->screenRect(), {{40 * s, 40 * s}, c.screen - Vec2{40 * s}},
                   "panel " + at);
        // The panel has equal margins on all sides, so its centre is the centre of the screen and
        // the child sits 100 scaled units above it.
        const Vec2 mid = c.screen * 0.5f + Vec2{0, 100 * s};
        expectRect(inPanel.getComponent<UiRect>()->screenRect(), Rect::fromCenter(mid, Vec2{200, 60} * s),
                   "child " + at);
    }
}

TEST_F(Layout, ScaleModes) {
    struct Case {
        Canvas::ScaleMode mode;
        float match;
        Vec2 screen;
        float expected;
    };
    // For 2560 x 1080 the width ratio is 2 and the height ratio 1.5. A match of 0 takes the width
    // and 1 takes the height. At 0.5 the two are blended as a geometric mean, the square root of 2
    // * 1.5 = 3, and not as the average 1.75.
    const Case cases[] = {
        {Canvas::ScaleMode::Fit, 0, {2560, 1080}, 1.5f},
        {Canvas::ScaleMode::Fit, 0, {1280, 1440}, 1.0f},  // portrait-ish: the width limits
        {Canvas::ScaleMode::MatchWidthOrHeight, 0, {2560, 1080}, 2.0f},
        {Canvas::ScaleMode::MatchWidthOrHeight, 1, {2560, 1080}, 1.5f},
        {Canvas::ScaleMode::MatchWidthOrHeight, 0.5f, {2560, 1080}, std::sqrt(3.0f)},
        {Canvas::ScaleMode::ConstantPixelSize, 0, {2560, 1080}, 1.0f},
    };
    for (const auto& c : cases) {
        canvas->scaleMode = c.mode;
        canvas->match = c.match;
        EXPECT_NEAR(canvas->scaleFactor(c.screen), c.expected, 1e-5f) << static_cast<int>(c.mode) << " " << c.match;
    }
}

TEST_F(Layout, TopmostTargetTakesThePressAndLabelsPassItToTheirButton) {
    SceneObject& under = element("under", {0.5f, 0.5f}, {0, 0}, {300, 300});
    auto& underButton = under.addComponent<Button>();
    SceneObject& over = element("over", {0.5f, 0.5f}, {50, 0}, {100, 100});  // later sibling: drawn over
    auto& overButton = over.addComponent<Button>();
    SceneObject& label = element("label", {0.5f, 0.5f}, {0, 0}, {80, 40}, &over);
    label.addComponent<TextLabel>().raycastTarget = true;
    // The centre of the 1280 x 720 screen. Relative to it, under spans x from -150 to 150 and over
    // from 0 to 100, so +50 hits both and -100 hits under alone.
    const Vec2 c{640, 360};

    EXPECT_EQ(ui.handlerAt(c + Vec2{50, 0}), &overButton) << "a label bubbles to its button";
    EXPECT_EQ(ui.handlerAt(c + Vec2{-100, 0}), &underButton);
    EXPECT_EQ(ui.handlerAt(c + Vec2{400, 0}), nullptr) << "nothing there";

    over.setActive(false);
    EXPECT_EQ(ui.handlerAt(c + Vec2{50, 0}), &underButton) << "hidden elements are not hit";
    over.setActive(true);

    // Covers x from -130 to -70 and is created after under, so it lies on top there. An image that
    // takes presses but has no button above it in the tree yields no handler, and the press does
    // not fall through.
    SceneObject& blocker = element("blocker", {0.5f, 0.5f}, {-100, 0}, {60, 60});
    auto& img = blocker.addComponent<Image>();
    EXPECT_EQ(ui.handlerAt(c + Vec2{-100, 0}), nullptr) << "an image over a button blocks it";
    img.raycastTarget = false;
    EXPECT_EQ(ui.handlerAt(c + Vec2{-100, 0}), &underButton) << "unless it is not a raycast target";

    // A second canvas of a higher order is over the first, whatever the hierarchy says.
    SceneObject& top = game.createObject("popup canvas");
    top.addComponent<Canvas>().sortOrder = 5;
    SceneObject& popup = game.createObject("popup", &top);
    popup.addComponent<UiRect>().place({0.5f, 0.5f}, {0, 0}, {500, 500});
    auto& popupButton = popup.addComponent<Button>();
    EXPECT_EQ(ui.handlerAt(c + Vec2{50, 0}), &popupButton);
    // The order is read when a press is looked up, so lowering it puts the popup beneath the first
    // canvas at once.
    top.getComponent<Canvas>()->sortOrder = -1;
    EXPECT_EQ(ui.handlerAt(c + Vec2{50, 0}), &overButton);
}

TEST_F(Layout, RowOfDotsClosesUpAroundHiddenOnes) {
    SceneObject& row = element("dots", {0.5f, 1}, {0, -50}, {400, 40});
    auto& group = row.addComponent<LayoutGroup>();
    group.spacing = 10;
    // The dots get a position far off the row on purpose; the expected rectangles can come only
    // from the group placing them.
    SceneObject* dots[3];
    for (auto& d : dots)
        d = &element("dot", {0, 0}, {999, 999}, {30, 30}, &row);
    // The top edge of the row is at y = 670 and its bottom at 630. A dot of 30 centred in those 40
    // leaves 5 above and below, hence top - 35 to top - 5.
    const float top = 720 - 50;  // the row hangs 50 below the top of the screen, 40 tall

    dots[1]->setActive(false);
    // Two dots of 30 with 10 between: 70 wide, centred on x = 640.
    expectRect(dots[0]->getComponent<UiRect>()->screenRect(), {{605, top - 35}, {635, top - 5}}, "first");
    expectRect(dots[2]->getComponent<UiRect>()->screenRect(), {{645, top - 35}, {675, top - 5}}, "third");

    // The hidden dot takes no cell, so the third dot gets the second row. The row starts at x =
    // 640 - 200 = 440, and the second cell begins 30 + 10 below the top, spanning top - 70 to top
    // - 40.
    group.kind = LayoutGroup::Kind::Grid;
    group.cellSize = {30, 30};
    group.columns = 1;
    group.childAlignment = Align::TopLeft;
    expectRect(dots[2]->getComponent<UiRect>()->screenRect(), {{440, top - 70}, {470, top - 40}}, "grid, second row");
}

TEST_F(Layout, ScreenPositionPutsThePivotThereAndTurningAimsAnArrow) {
    // The inset parent and the scale of 1.5 make the screen position differ from the local offset,
    // so setScreenPosition has to undo both.
    SceneObject& frame = game.createObject("frame", root);
    frame.addComponent<UiRect>().stretch(100);
    SceneObject& arrow = element("arrow", {0, 1}, {0, 0}, {40, 20}, &frame);
    ui.setScreenSize({1920, 1080});
    arrow.getComponent<UiRect>()->setScreenPosition({1700, 300});
    const Rect r = arrow.getComponent<UiRect>()->screenRect();
    EXPECT_NEAR(r.min.x, 1700, 1e-3f) << "the pivot is the top-left corner, as placed";
    EXPECT_NEAR(r.max.y, 300, 1e-3f);
    // With the pivot moved to the middle, the same call puts the centre of the arrow at the given
    // point instead of its corner.
    arrow.getComponent<UiRect>()->pivot = {0.5f, 0.5f};
    arrow.getComponent<UiRect>()->setScreenPosition({1700, 300});
    EXPECT_NEAR(arrow.getComponent<UiRect>()->screenRect().center().x, 1700, 1e-3f);
    EXPECT_NEAR(arrow.getComponent<UiRect>()->screenRect().center().y, 300, 1e-3f);

    // Turned by +90 degrees about z the arrow points up: its bounds stand upright.
    arrow.transform().setLocalEulerAngles({0, 0, 90});
    // The 40 x 20 arrow is 60 x 30 pixels at scale 1.5. Turned by a quarter it is 30 wide and 60
    // tall, and the local scale of 2 below makes that height 120.
    const Rect turned = arrow.getComponent<UiRect>()->screenRect();
    EXPECT_NEAR(turned.width(), 20 * 1.5f, 1e-3f);
    EXPECT_NEAR(turned.height(), 40 * 1.5f, 1e-3f);
    arrow.transform().setLocalScale({2, 2, 2});
    EXPECT_NEAR(arrow.getComponent<UiRect>()->screenRect().height(), 40 * 1.5f * 2, 1e-3f);
}

TEST_F(Layout, CanvasesKeepToTheSafeAreaAndBackdropsCoverTheWholeScreen) {
    ui.setScreenSize({1280, 720});
    SceneObject& corner = element("corner", {1, 1}, {0, 0}, {100, 100});
    SceneObject& backdrop = game.createObject("backdrop", root);
    // With fullScreen the element ignores the safe area that its canvas keeps to.
    backdrop.addComponent<UiRect>().stretch().fullScreen = true;

    ui.setSafeArea({{0, 0}, {1280, 640}});  // a banner 80 px tall along the top
    // The room left is 1280 x 640, so the height limits the scale to 640 / 720 = 0.889, and the
    // 100-unit corner becomes about 88.9 pixels.
    const float s = 640.0f / 720.0f;
    expectRect(corner.getComponent<UiRect>()->screenRect(), {{1280 - 100 * s, 640 - 100 * s}, {1280, 640}},
               "the top-right corner moves under the banner, scaled to the room left");
    expectRect(backdrop.getComponent<UiRect>()->screenRect(), {{0, 0}, {1280, 720}}, "a backdrop dims it all");

    // The player's scale multiplies the fitted one, so the corner halves in size but stays
    // attached to the same point.
    ui.setUiScale(0.5f);
    expectRect(corner.getComponent<UiRect>()->screenRect(), {{1280 - 50 * s, 640 - 50 * s}, {1280, 640}},
               "the player's smaller UI");
    // Values above 1 are clamped, as the assertion on the getter shows.
    ui.setUiScale(3);
    EXPECT_EQ(ui.uiScale(), 1) << "never larger than the layout's own scale";

    // Only 100 of 720 pixels in height would remain. The area falls back to the whole screen, not
    // to the 640-pixel one set before.
    ui.setSafeArea({{0, 0}, {1280, 100}});
    expectRect(ui.safeArea(), {{0, 0}, {1280, 720}}, "a strip too thin to play in is ignored");
    // An empty rectangle is the way to clear the safe area.
    ui.setSafeArea({});
    expectRect(ui.safeArea(), {{0, 0}, {1280, 720}}, "none set: the whole screen");
}

}  // namespace

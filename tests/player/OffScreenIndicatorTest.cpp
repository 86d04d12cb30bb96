// The off-screen indicator: the screen maths of the arrow frame, the arrows' shared size, the
// pool, and arrows placed for markers in front of, beside and behind the camera.

#include <cmath>

#include "core/MatchFixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "player/EdgeArrow.h"
#include "player/EdgeArrowPool.h"
#include "player/OffScreenIndicator.h"
#include "player/OffScreenIndicatorCore.h"
#include "player/TrackedTarget.h"
#include "support/Tuning.h"

using platform::Vec2;
using platform::Vec3;

// x and y are pixels and z is the depth in front of the camera. The limits themselves count as
// outside: x = 0, x = 1280, y = 0, y = 720 and z = 0 are all off screen, while one pixel in from
// the corner at a depth of 0.01 is on it.
TEST(OffScreenIndicatorCore, VisibleOnlyStrictlyInsideTheScreenAndInFront) {
    struct Case {
        Vec3 p;
        bool visible;
    };
    const Vec2 screen{1280, 720};
    const Case cases[] = {
        {{640, 360, 5}, true},   {{640, 360, -5}, false}, {{640, 360, 0}, false}, {{0, 360, 5}, false},
        {{1280, 360, 5}, false}, {{640, 0, 5}, false},    {{640, 720, 5}, false}, {{1, 1, 0.01f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OffScreenIndicatorCore::isOnScreen(c.p, screen), c.visible)
            << c.p.x << ", " << c.p.y << ", " << c.p.z;
}

TEST(OffScreenIndicatorCore, TheArrowSitsOnTheFrameOnTheLineTowardsTheTarget) {
    const Vec3 centre{640, 360, 0};
    // The frame is given as half sizes measured from the centre, so it runs from 64 to 1216 across
    // and from 36 to 684 up.
    const Vec3 bounds = centre * 0.9f;  // 576 x 324
    struct Case {
        const char* what;
        Vec3 p;
        Vec3 expected;
    };
    // The expected points follow the line from the centre to the target until it meets the frame.
    // For the first case the offset is (4360, 100): at x = 576 the line has risen 576 * 100 /
    // 4360, about 13.2, which is within 324, so the arrow sits on the right edge. For the second,
    // (60, 8640), the line passes 324 long before x = 576, so it sits on the top edge at 324 * 60
    // / 8640 = 2.25 to the right. A negative z flips the offset first: (360, 0) becomes (-360, 0)
    // and lands on the left edge.
    const Case cases[] = {
        {"far right, slightly up", {5000, 460, 10}, {640 + 576, 360 + 576 * 100.0f / 4360, 0}},
        {"far up, slightly right", {700, 9000, 10}, {640 + 324 * 60.0f / 8640, 360 + 324, 0}},
        {"far left, slightly down", {-3000, 300, 10}, {640 - 576, 360 - 576 * 60.0f / 3640, 0}},
        {"far down", {600, -8000, 10}, {640 - 324 * 40.0f / 8360, 360 - 324, 0}},
        {"behind, projected right: mirrored to the left", {1000, 360, -10}, {640 - 576, 360, 0}},
        {"behind, projected above: mirrored below", {640 + 10, 2000, -10}, {640 - 324 * 10.0f / 1640, 360 - 324, 0}},
        {"straight above", {640, 2000, 10}, {640, 360 + 324, 0}},
        {"straight below", {640, -2000, 10}, {640, 360 - 324, 0}},
        {"behind, projected a little above: goes below", {640, 370, -10}, {640, 360 - 324, 0}},
    };
    for (const Case& c : cases) {
        // placeOnFrame rewrites the point in place, so it works on a copy and the table stays as
        // written.
        Vec3 p = c.p;
        float angle = 0;
        OffScreenIndicatorCore::placeOnFrame(p, angle, centre, bounds);
        EXPECT_NEAR(p.x, c.expected.x, 0.01f) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 0.01f) << c.what;
        EXPECT_EQ(p.z, 0) << c.what;
        // The angle points from the centre to where the arrow sits.
        const float towards = std::atan2(p.y - centre.y, p.x - centre.x);
        // Angles a full turn apart mean the same direction, and atan2 answers only between -pi and
        // pi. The remainder takes whole turns out, so 3/2 pi and -1/2 pi compare as equal.
        EXPECT_NEAR(std::remainder(angle - towards, 2 * 3.14159265f), 0, 1e-3f) << c.what;
    }
}

TEST(IndicatorScale, EveryArrowTakesTheSharedSizeWithinItsLimits) {
    struct Case {
        float distance;
        float scale;
    };
    platform::Game game(MatchFixture::quiet());
    auto& gm = game.createObject("GameManager").addComponent<MatchManager>();
    auto& arrow = game.createObject("Arrow").addComponent<EdgeArrow>();
    arrow.maxDistance = 10;
    arrow.minScale = 0.5f;
    arrow.maxScale = 1.5f;
    // The size is the tuned distance divided by maxDistance, then held within the limits: 8 / 10
    // gives 0.8, 2 / 10 = 0.2 is raised to 0.5, and 30 / 10 = 3 is cut to 1.5.
    for (const Case c : {Case{2, 0.5f}, Case{8, 0.8f}, Case{30, 1.5f}}) {
        // The distance comes from the match tuning, not from where the arrow or its target is,
        // which is why arrows with equal limits come out equally large.
        testsupport::tune(gm, [&c](MatchTuning& t) { t.arrowScaleDistance = c.distance; });
        arrow.autoScale();
        EXPECT_FLOAT_EQ(arrow.scale, c.scale);
        EXPECT_EQ(arrow.transform().localScale(), Vec3{c.scale});
    }
}

// A small scene with a fixed camera and a pool of one arrow. The game owns every object; the raw
// pointers are shortcuts into it and hold only as long as the game does.
struct IndicatorFixture : ::testing::Test {
    std::unique_ptr<platform::Game> game = std::make_unique<platform::Game>(MatchFixture::quiet());
    MatchManager* gm = nullptr;
    platform::Camera* camera = nullptr;
    OffScreenIndicator* indicator = nullptr;
    EdgeArrowPool* pool = nullptr;

    void SetUp() override {
        platform::Game& g = *game;
        gm = &g.createObject("GameManager").addComponent<MatchManager>();
        platform::SceneObject& cam = g.createObject("Main Camera");
        cam.setTag("MainCamera");
        camera = &cam.addComponent<platform::Camera>();
        // The test positions are given relative to a camera standing still at the origin, so it
        // must not be moved by a rig.
        camera->followRig = false;
        platform::SceneObject& canvas = g.createObject("Canvas");
        canvas.addComponent<platform::Canvas>();
        platform::SceneObject& holder = g.createObject("OffScreenIndicator", &canvas);
        indicator = &holder.addComponent<OffScreenIndicator>();
        pool = &g.createObject("Arrows", &holder).addComponent<EdgeArrowPool>();
        pool->arrowTemplate = std::make_shared<platform::ObjectTemplate>();
        pool->arrowTemplate->root = g.createTemplate("Arrow");
        pool->arrowTemplate->root->addComponent<platform::UiRect>().place({0.5f, 0.5f}, {0, 0}, {64, 64});
        pool->arrowTemplate->root->addComponent<platform::Image>().sprite =
            platform::Sprite::ofIcon(platform::Icon::Arrow);
        pool->arrowTemplate->root->addComponent<EdgeArrow>();
        // One arrow to begin with lets the tests tell reuse from growth by looking at the pool's
        // size.
        pool->initialCount = 1;
        // The first frame runs only after the template and the count are in place, so each test
        // starts with a fully wired indicator and pool.
        g.step(MatchFixture::kDt);
    }
    TrackedTarget& mark(Vec3 at) {
        platform::SceneObject& o = game->createObject("Tracked");
        o.transform().setPosition(at);
        return o.addComponent<TrackedTarget>();
    }
    /// The arrow's pivot on the screen and the screen direction its +x points along.
    static void arrowOnScreen(const EdgeArrow& arrow, Vec2& pivot, Vec2& pointing) {
        // The results go out through references because the ASSERT macros work only in functions
        // that return void. A failed one leaves this helper, not the test, and the outputs stay
        // unset.
        platform::UiFrame f;
        ASSERT_TRUE(arrow.object().getComponent<platform::UiRect>()->frame(f));
        pivot = f.toScreen.apply(f.rect.at({0.5f, 0.5f}));
        // A direction is transformed without the translation, and normalising takes the canvas
        // scale out, so only the arrow's rotation remains.
        pointing = glm::normalize(f.toScreen.applyVector({1, 0}));
    }
};

TEST_F(IndicatorFixture, AnOffScreenMarkerGetsAnArrowOnTheFramePointingAtIt) {
    struct Case {
        const char* what;
        Vec3 at;    // the camera stands at the origin looking along +z
        Vec2 side;  // which way from the centre the arrow must sit and point
    };
    // Projecting a point behind the camera mirrors it, so a marker behind on the right appears
    // left of the centre. Mirroring it back, as the frame maths does, puts the arrow on the side
    // the player should turn to.
    const Case cases[] = {
        {"right", {40, 1, 10}, {1, 0}},
        {"up", {1, 40, 10}, {0, 1}},
        {"behind on the right: the player turns right", {5, 0, -10}, {1, 0}},
        {"behind on the left", {-5, 0, -10}, {-1, 0}},
    };
    const Vec2 centre = camera->pixelSize() * 0.5f;
    for (const Case& c : cases) {
        TrackedTarget& target = mark(c.at);
        game->step(MatchFixture::kDt);
        ASSERT_TRUE(target.arrow) << c.what;
        const EdgeArrow& arrow = *target.arrow;
        EXPECT_TRUE(arrow.shown()) << c.what;
        Vec2 pivot, pointing;
        arrowOnScreen(arrow, pivot, pointing);
        const Vec2 off = pivot - centre;
        // On the frame: one coordinate at its edge.
        const float edge =
            std::max(std::fabs(off.x) / indicator->frameHalfSize.x, std::fabs(off.y) / indicator->frameHalfSize.y);
        // The larger of the two ratios is 1 exactly when the pivot lies on the frame's outline. It
        // is below 1 inside and above 1 outside, whichever edge was hit.
        EXPECT_NEAR(edge, 1.0f, 0.01f) << c.what;
        // The marker is not exactly on the axis, so the side is checked loosely, to about 18
        // degrees. The arrow must point along its own offset from the centre to within about 3
        // degrees.
        EXPECT_GT(glm::dot(glm::normalize(off), c.side), 0.95f) << c.what;
        EXPECT_GT(glm::dot(pointing, glm::normalize(off)), 0.999f) << c.what;
        // The target reference is dead after this frame, but the arrow may still be read: it
        // belongs to the pool, which keeps it for the next marker.
        target.object().destroy();
        game->step(MatchFixture::kDt);
        EXPECT_FALSE(arrow.shown()) << c.what << ": back in the pool";
    }
    // Four markers came one after another and the pool still holds a single arrow, so each was
    // served by the one given back before it.
    EXPECT_EQ(pool->arrows.size(), 1u);
    EXPECT_TRUE(indicator->targets.empty());
}

TEST_F(IndicatorFixture, AnOnScreenMarkerKeepsItsArrowHiddenAndOneWithoutBoxNeedGivesItBack) {
    TrackedTarget& seen = mark({0, 0, 10});
    game->step(MatchFixture::kDt);
    ASSERT_TRUE(seen.arrow);
    game->step(MatchFixture::kDt);
    EXPECT_FALSE(seen.arrow->shown());  // assigned, hidden while on screen

    TrackedTarget& seenNoBox = mark({1, 0, 10});
    // The flag is set before the marker's first frame, so a marker in view that needs no mark must
    // not be given an arrow at all, rather than a hidden one.
    seenNoBox.wantsOnScreenMark = false;
    game->step(MatchFixture::kDt);
    EXPECT_FALSE(seenNoBox.arrow);
}

TEST_F(IndicatorFixture, ThePoolGrowsOnlyWhenAllowed) {
    // The pool starts with one arrow, so with growth off the second of two off-screen markers has
    // to go without.
    pool->canGrow = false;
    TrackedTarget& first = mark({40, 0, 10});
    TrackedTarget& second = mark({-40, 0, 10});
    game->step(MatchFixture::kDt);
    EXPECT_TRUE(first.arrow);
    EXPECT_FALSE(second.arrow);
    pool->canGrow = true;
    // The marker left without an arrow is served on a later frame with no new registration, so the
    // indicator keeps asking on its behalf.
    game->step(MatchFixture::kDt);
    EXPECT_TRUE(second.arrow);
    EXPECT_NE(first.arrow.get(), second.arrow.get());
    EXPECT_EQ(pool->arrows.size(), 2u);
}

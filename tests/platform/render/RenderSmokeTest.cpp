// The renderer in a real window (CI runs it under xvfb-run): a known scene is drawn and its
// pixels read back. Where to look is found with Camera::worldToScreenPoint, so these tests
// also hold the projection to what the GPU draws.

#include <gtest/gtest.h>

#include <imgui.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "RenderTestSupport.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Light.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Renderer.h"
#include "support/PinnedGlDriver.h"

using namespace platform;

namespace {

using testsupport::pinGlDriver;

// Draws a small fixed scene in a real window and compares the pixels with expected colours. SetUp
// calls build, which opens the display and places the objects; frame then registers a capture,
// steps the game once and returns the picture, and at turns a world point into the screen point to
// sample. Some tests read the renderer's counters after a frame instead, to see what was uploaded
// or how many triangles were drawn. The helpers here compare colours for all of them.
int brightness(Color32 c) { return c.r + c.g + c.b; }

int difference(Color32 a, Color32 b) {
    // The largest gap in red, green or blue decides, and alpha is ignored. A tolerance therefore
    // applies to each channel and not to their sum.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

::testing::AssertionResult near(Color32 got, Color32 want, int tolerance) {
    if (difference(got, want) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                         << "), want (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b)
                                         << ") within " << tolerance;
}

constexpr Color32 kFloor{51, 51, 204, 255};           // the unlit floor (0.2, 0.2, 0.8)
// Half of (255, 255, 0) plus half of the floor's (51, 51, 204) gives (153, 153, 102).
constexpr Color32 kFanOverFloor{153, 153, 102, 255};  // yellow at half opacity over it
constexpr Color32 kOutline{0, 255, 255, 255};

class RenderSmoke : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves SetUp before dir and game are set. TearDown still runs and has to
        // cope with both being empty.
        if (!rendertest::haveDisplay()) GTEST_SKIP() << "needs a display: run under xvfb-run (DISPLAY is not set)";
        pinGlDriver();
        dir = rendertest::freshDir("smoke");
        build();
    }
    /// The test scene in a fresh window, with the window settings in `dir`.
    void build() {
        game = std::make_unique<Game>(rendertest::quietOptions(false));
        display = &game->slot<Display>();
        // Must come before open, which reads the window settings: two tests write this file
        // beforehand to change how the window opens.
        display->setSettingsPath(dir / "settings.json");  // never the player's own file
        // A fatal failure during SetUp keeps gtest from running the test body, so the pointers
        // that are still null are not used there.
        ASSERT_TRUE(display->open("render smoke test"));
        renderer = &game->slot<Renderer>();
        renderer->settings().fog = false;  // exact colours

        SceneObject& cam = game->createObject("Main Camera");
        cam.setTag("MainCamera");
        // From above and in front, the camera sees the tops of objects and their -z sides, which
        // are the faces sampled below.
        cam.transform().setPosition({0, 6, -8});
        cam.transform().lookAt({0, 0, 0});
        camera = &cam.addComponent<Camera>();

        SceneObject& sun = game->createObject("Light");
        sun.transform().setEulerAngles({90, 0, 0});  // straight down: tops lit, sides in the shade
        sun.addComponent<Light>().color = {1, 1, 1, 1};

        // Unlit, so the floor keeps exactly kFloor whatever the light does, and small tolerances
        // can be used on it.
        game->createObject("Floor").addComponent<MeshRenderer>(meshes::plane(30, 30),
                                                               Material::makeUnlit({0.2f, 0.2f, 0.8f, 1}));

        SceneObject& box = game->createObject("Box");
        // This puts the top face at y = 1 and the near face at z = -0.5, the two places the
        // lighting test samples.
        box.transform().setPosition({-2.5f, 0.5f, 0});
        box.addComponent<MeshRenderer>(meshes::box(), Material::make({0.85f, 0.2f, 0.2f, 1}));

        SceneObject& fanObject = game->createObject("Cone");
        fanObject.transform().setPosition({2.5f, 0, 0});  // on the floor itself: the offset must win
        // Kept in the fixture as well as in the renderer component, so a test can move the
        // vertices of the very mesh being drawn.
        fan = meshes::fan(2.0f, 90.0f, 30);
        fanObject.addComponent<MeshRenderer>(fan, Material::makeTransparent({1, 1, 0, 0.5f})).sortingOrder = 1;

        SceneObject& ball = game->createObject("Ball");
        // The height equals the radius, so the ball rests on the floor.
        ball.transform().setPosition({0, 0.6f, 2.5f});
        ball.addComponent<MeshRenderer>(meshes::sphere(0.6f), Material::make({1, 1, 1, 1}));
        outline = &ball.addComponent<Outline>();
        outline->color = Color::from(kOutline);
        outline->width = 4;

        SceneObject& walker = game->createObject("Walker");
        walker.transform().setPosition({0, 0, -2});
        shadow = &walker.addComponent<BlobShadow>();
        shadow->opacity = 0.6f;
    }
    void TearDown() override {
        // The game goes first, so the display is gone before the directory that holds its settings
        // is removed. The path is empty when the test was skipped.
        game.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    PixelImage frame() {
        PixelImage img;
        // The capture has to be requested before the step that draws the frame. The callback
        // writes to a local by reference, so it must run during that step and not later.
        display->captureNextFrame([&img](const PixelImage& i) { img = i; });
        game->step(rendertest::kDt);
        return img;
    }
    Vec2 at(Vec3 world) const {
        // The depth is dropped, so this suits only points in front of the camera: one behind it
        // would give a mirrored position that looks valid.
        const Vec3 p = camera->worldToScreenPoint(world);
        return {p.x, p.y};
    }
    /// Pixels near `colour` in the screen-space square of half size `half` around `centre`.
    static int count(const PixelImage& img, Vec2 centre, float half, Color32 colour, int tolerance) {
        int n = 0;
        // Both ends are included, so a half size of 12 visits 25 rows of 25 points.
        for (float y = centre.y - half; y <= centre.y + half; y += 1)
            for (float x = centre.x - half; x <= centre.x + half; x += 1)
                if (difference(img.atScreenPoint({x, y}), colour) <= tolerance) ++n;
        return n;
    }

    std::filesystem::path dir;
    // Owns the scene. The raw pointers below lead into it and go stale when it is reset, until
    // build fills them again.
    std::unique_ptr<Game> game;
    Display* display = nullptr;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> fan;
    Outline* outline = nullptr;
    BlobShadow* shadow = nullptr;
};

TEST_F(RenderSmoke, LitBoxShowsItsColourBrighterOnTheLitFace) {
    const PixelImage img = frame();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    const Color32 top = img.atScreenPoint(at({-2.5f, 1.0f, 0.0f}));
    const Color32 side = img.atScreenPoint(at({-2.5f, 0.5f, -0.5f}));  // faces the camera, away from the light
    // The channels are added up, so 60 is a margin out of 765. It has to be large enough to show
    // real lighting and not rounding.
    EXPECT_GT(brightness(top), brightness(side) + 60) << "top " << int(top.r) << " side " << int(side.r);
    for (const Color32 c : {top, side}) {
        // Both faces must stay clearly red, so the shaded side may be darker but not grey or
        // black.
        EXPECT_GT(c.r, 2 * c.g);
        EXPECT_GT(c.r, 2 * c.b);
    }
    // The material's 0.85 * 255 is about 217, and the wide tolerance leaves room for the lighting.
    EXPECT_NEAR(top.r, 217, 30) << "near the material's red";
}

TEST_F(RenderSmoke, TransparentFanBlendsOverTheFloorOnlyWhereItIs) {
    const PixelImage img = frame();
    EXPECT_TRUE(near(img.atScreenPoint(at({2.5f, 0, 1.0f})), kFanOverFloor, 6)) << "inside the fan";
    // Measured from the apex this is 1 across and 1.2 ahead: about 1.56 away, within the radius of
    // 2, and about 40 degrees off the middle line.
    EXPECT_TRUE(near(img.atScreenPoint(at({3.5f, 0, 1.2f})), kFanOverFloor, 6)) << "inside the fan";
    EXPECT_TRUE(near(img.atScreenPoint(at({2.5f, 0, -1.0f})), kFloor, 3)) << "behind the apex";
    EXPECT_TRUE(near(img.atScreenPoint(at({2.5f, 0, 2.5f})), kFloor, 3)) << "past the rim";
    // Lying on the floor itself, the fan must win the depth test everywhere: no floor speckles.
    const Vec2 inside = at({2.5f, 0, 1.0f});
    // Every sampled point must match. A single floor pixel showing through would lower the count.
    EXPECT_EQ(count(img, inside, 12, kFanOverFloor, 6), 25 * 25);
}

TEST_F(RenderSmoke, ConeVerticesMovedEveryFrameResendOnlyThePositions) {
    // The first frame uploads every mesh once, which gives the later frame a clean start.
    frame();
    // Five uploads for six drawn things: the outline uses the ball's mesh and adds no upload of
    // its own.
    EXPECT_EQ(renderer->stats().fullUploads, 5);  // floor, box, fan, ball, the shadow disc
    std::vector<Vec3> v = fan->vertices();
    // The apex is the zero vector and cannot be normalised, so the loop starts with the rim.
    for (std::size_t i = 1; i < v.size(); ++i)
        v[i] = math::normalize(v[i]) * 0.5f;  // a wall right in front
    fan->setVertices(std::move(v));
    fan->recalculateBounds();
    const PixelImage img = frame();
    // The counters describe the latest frame only, otherwise the five uploads from before would
    // still be included.
    EXPECT_EQ(renderer->stats().fullUploads, 0);
    EXPECT_EQ(renderer->stats().positionUploads, 1);
    // The rim is now 0.5 from the apex, so the point 1.0 ahead shows bare floor while the one 0.3
    // ahead is still covered.
    EXPECT_TRUE(near(img.atScreenPoint(at({2.5f, 0, 1.0f})), kFloor, 3)) << "the clipped fan no longer reaches here";
    EXPECT_TRUE(near(img.atScreenPoint(at({2.5f, 0, 0.3f})), kFanOverFloor, 6));
}

TEST_F(RenderSmoke, OutlineAndBlobShadowFollowTheirEnabledFlags) {
    const Vec2 ball = at({0, 0.6f, 2.5f});
    const Vec2 underWalker = at({0, 0, -2});
    PixelImage img = frame();
    // The outline's edge pixels may be mixed with what lies behind them, so the tolerance is wide
    // and only a minimum count is asked for.
    EXPECT_GT(count(img, ball, 60, kOutline, 40), 40) << "outline drawn";
    // The floor's channels add up to 306, so the shadowed spot has to come out below 206.
    EXPECT_LT(brightness(img.atScreenPoint(underWalker)), brightness(kFloor) - 100) << "shadow darkens the floor";

    outline->setEnabled(false);
    shadow->setEnabled(false);
    img = frame();
    // Zero with the same wide tolerance also shows that nothing else around the ball could have
    // been counted as outline above.
    EXPECT_EQ(count(img, ball, 60, kOutline, 40), 0) << "outline off";
    EXPECT_TRUE(near(img.atScreenPoint(underWalker), kFloor, 3)) << "shadow off";
}

// Far down the view the ball is drawn from its coarse twin, outline and all; near, from itself.
TEST_F(RenderSmoke, ARoundMeshFarAwayIsDrawnFromItsCoarseTwin) {
    SceneObject& ball = *game->findObject("Ball");
    const auto& mesh = ball.getComponent<MeshRenderer>()->mesh;
    ASSERT_NE(mesh->coarse(), nullptr);
    // Three indices make a triangle, so this is the number of triangles one draw of the ball saves
    // by using the twin.
    const int saved = (mesh->indexCount() - mesh->coarse()->indexCount()) / 3;
    // This frame sets the baseline. The ball is about 12 units from the camera here and is
    // expected to be drawn in full.
    frame();
    const int nearTriangles = renderer->stats().triangles;
    const Vec3 eye = camera->transform().position();
    // Moving it along the view direction keeps it in the middle of the picture, so only its
    // distance changes.
    ball.transform().setPosition(eye + camera->transform().forward() * 80.0f);
    frame();
    // A culled ball would lower the triangle count too, so this has to hold for the next check to
    // mean anything.
    EXPECT_EQ(renderer->stats().culled, 0) << "still in view";
    EXPECT_EQ(nearTriangles - renderer->stats().triangles, 2 * saved) << "the ball and its outline, both coarse";
    // Coming close again must bring back the full mesh, so the choice is made anew for each frame
    // and does not stick.
    ball.transform().setPosition(eye + camera->transform().forward() * 3.0f);
    frame();
    EXPECT_EQ(renderer->stats().triangles, nearTriangles);
}

TEST_F(RenderSmoke, OverlayTextAndScreenPointsLandWhereTheGameExpects) {
    const Vec2 marker{100, 80};  // a screen point: pixels from the bottom-left
    // The marker is captured by value and the lambda runs later, when frame draws the overlay.
    display->addOverlay(10, [this, marker](ImDrawList& dl) {
        dl.AddText(display->font(FontStyle::Bold, 48), 48, {40, 40}, IM_COL32(0, 255, 0, 255), "GRUBBLE");
        // Overlay positions count from the top-left, so the marker's height has to be flipped: 80
        // from the bottom of 720 is 640 from the top.
        const Vec2 o = display->toOverlay(marker);
        dl.AddRectFilled({o.x - 5, o.y - 5}, {o.x + 5, o.y + 5}, IM_COL32(255, 0, 255, 255));
    });
    const PixelImage img = frame();
    int green = 0, greenElsewhere = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Only nearly pure green counts. The scene has no green object, so each match must
            // come from the label.
            if (difference(img.pixel(x, y), {0, 255, 0, 255}) > 40) continue;
            // Image rows count from the top, as the overlay does, so the box starts at the text
            // position (40, 40) and is 290 wide and 60 high.
            if (x >= 40 && x < 330 && y >= 40 && y < 100)
                ++green;
            else
                ++greenElsewhere;
        }
    EXPECT_GT(green, 300) << "the label's strokes";
    EXPECT_EQ(greenElsewhere, 0);
    EXPECT_TRUE(near(img.atScreenPoint(marker), {255, 0, 255, 255}, 3));
    // Row 720 - 1 - 80 = 639 is read directly, bypassing the screen point helper. The marker
    // reaches 5 pixels each way, so it covers this row.
    EXPECT_TRUE(near(img.pixel(100, img.height - 1 - 80), {255, 0, 255, 255}, 3)) << "bottom-left origin";
}

TEST_F(RenderSmoke, WithoutAntialiasingTheSceneKeepsItsDepthInTheWindow) {
    // Antialiased, the depth lives in the scene's own target; without, in the window itself.
    game.reset();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before build opens the display and reads it.
    std::ofstream(dir / "settings.json") << R"({"window": {"antialiasing": 1}})";
    // The old game was reset first. This makes a new one and points the fixture's pointers at its
    // objects.
    build();
    const PixelImage img = frame();
    const Color32 top = img.atScreenPoint(at({-2.5f, 1.0f, 0.0f}));
    EXPECT_NEAR(top.r, 217, 30) << "the box, not the floor drawn after it";
    // A patch of bare floor between the camera and the walker, checked to show that the rest of
    // the scene is drawn as well.
    EXPECT_TRUE(near(img.atScreenPoint(at({0.0f, 0.0f, -5.0f})), kFloor, 3));
}

TEST_F(RenderSmoke, ScreenshotWritesAPng) {
    bool written = false;
    const auto file = dir / "shot.png";
    display->saveScreenshot(file, [&written](bool ok) { written = ok; });
    // One step has to draw the frame, write the file and call back, since the result is checked
    // straight after.
    game->step(rendertest::kDt);
    EXPECT_TRUE(written);
    ASSERT_TRUE(std::filesystem::exists(file));
    // A size above 1000 bytes rules out an empty file or a bare header. The picture itself is not
    // decoded.
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

// Stands outside the fixture because it needs no scene and must write its settings before the
// window is first opened.
TEST(RenderSmokeWindow, ASavedSizeTheScreenCannotTakeOpensTheDefaultWindow) {
    if (!rendertest::haveDisplay()) GTEST_SKIP() << "needs a display: run under xvfb-run (DISPLAY is not set)";
    const auto dir = rendertest::freshDir("window-size");
    std::ofstream(dir / "settings.json") << R"({"window": {"width": 100000, "height": 100000}})";
    Game game(rendertest::quietOptions(false));
    Display& display = game.slot<Display>();
    display.setSettingsPath(dir / "settings.json");
    ASSERT_TRUE(display.open("window size test")) << "the game still starts";
    bool said = false;
    // The log is the evidence that the fallback was taken, so this text is tied to the message the
    // display writes: rewording one means changing the other.
    for (const std::string& line : game.log().recentLines())
        said = said || line.find("opening the default window") != std::string::npos;
    EXPECT_TRUE(said);
}

}  // namespace

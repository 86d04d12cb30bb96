// Every screen of the game drawn in a real 1280x720 window (the suite runs under xvfb-run) and
// read back: each must be really drawn, not blank nor one colour, with its own widgets in the
// colours the game gave them where the layout puts them, and the scene's telling parts (a
// seeker's cone tinting the ground, the cage around a caught player, the ad over the game).
// The frames are written to screenshots/<name>.png in the working directory, to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/GameScene.h"
#include "app/Presentation.h"
#include "characters/Character.h"
#include "core/MatchManager.h"
#include "devtools/shot/ShotScene.h"
#include "perception/VisionCone.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "support/PinnedGlDriver.h"

using testsupport::pinGlDriver;

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 30;
constexpr Vec2 kScreen{1280, 720};

int difference(Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

/// A shot: a game taken to one moment, then shown in a window and its frame read back. The
/// window opens only at the moment: software rendering every frame on the way would take
/// minutes, and nothing of the game's logic reads what is drawn.
struct ScreenshotGame {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("grubble-shots-" + std::to_string(::getpid()));
    std::unique_ptr<Game> game;
    Display* display = nullptr;

    /// A fresh installation in a window; `interstitials` lets interstitial ads fill.
    void open(bool interstitials) {
        std::filesystem::create_directories(dir);
        GameOptions o;
        o.logToConsole = false;
        o.headless = false;
        o.assetsDir = GRUBBLE_TEST_ASSETS;
        o.seed = 7;
        game = std::make_unique<Game>(o);
        auto& ads = game->slot<AdNetwork>();
        AdNetworkConfig c = ads.config();
        c.banner.fillRate = 0;  // nothing over the screens' own buttons
        c.interstitial.fillRate = interstitials ? 1.0f : 0.0f;
        c.interstitial.latency = c.rewarded.latency = 0.2f;
        c.interstitial.displayFailRate = 0;
        ads.setConfig(c);
        app::registerScenes(*game);
    }
    void step() { game->step(kDt); }
    bool stepUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    /// Takes the game to a moment of the shot helper.
    void reach(const char* moment) {
        auto& shot = game->createObject("ShotScene").addComponent<app::ShotScene>();
        shot.choose(moment);
        game->scenes().load("Startup");
        ASSERT_TRUE(stepUntil([&] { return shot.ready; }, 60)) << moment << " never came up";
    }
    /// Opens the window on the game as it is now, and lets a few frames settle.
    void show() {
        display = &game->slot<Display>();
        display->setSettingsPath(dir / "window.json");  // never the player's own file
        ASSERT_TRUE(display->open("screenshot test"));
        display->setWindowSize(static_cast<int>(kScreen.x), static_cast<int>(kScreen.y));
        game->slot<Renderer>();
        app::connectPresentation(*game);
        // Tests run side by side on one X server, and their windows take the focus from each
        // other: a focus loss would open the settings popup over the screen being pictured.
        display->focusLost.clear();
        for (int i = 0; i < 3; ++i)
            step();
    }
    PixelImage frame() {
        PixelImage img;
        display->captureNextFrame([&img](const PixelImage& i) { img = i; });
        step();
        return img;
    }

    // ---- what the frame must show ----

    /// The share of the face of button `name` (its rectangle, trimmed of the rounded
    /// corners) drawn in the face's own colour.
    double faceShare(const PixelImage& img, const std::string& name) {
        SceneObject* root = game->findObject(name);
        SceneObject* face = root ? root->find("face") : nullptr;
        if (!face || !face->activeInHierarchy()) {
            ADD_FAILURE() << name << " is not on the screen";
            return 0;
        }
        const Color32 want = face->getComponent<Image>()->sprite.color.to32();
        const Rect r = face->getComponent<UiRect>()->screenRect();
        int hits = 0, all = 0;
        for (float y = r.min.y + r.height() * 0.15f; y < r.max.y - r.height() * 0.15f; y += 2)
            for (float x = r.min.x + r.width() * 0.15f; x < r.max.x - r.width() * 0.15f; x += 2, ++all)
                hits += difference(img.atScreenPoint({x, y}), want) <= 12 ? 1 : 0;
        return all ? static_cast<double>(hits) / all : 0;
    }
    void expectButtons(const PixelImage& img, const std::vector<std::string>& names) {
        // Icons and labels cover part of a face; the rest is its colour.
        for (const std::string& n : names)
            EXPECT_GT(faceShare(img, n), 0.2) << n << " is not drawn in its colour";
    }
};

/// Not blank, not one colour: many colours, none of them covering more than `maxOne` of the
/// frame.
void expectDrawn(const PixelImage& img, double maxOne) {
    ASSERT_EQ(img.width, static_cast<int>(kScreen.x));
    ASSERT_EQ(img.height, static_cast<int>(kScreen.y));
    std::map<int, int> colours;
    for (int y = 0; y < img.height; y += 4)
        for (int x = 0; x < img.width; x += 4) {
            const Color32 c = img.pixel(x, y);
            ++colours[(c.r / 16) * 256 + (c.g / 16) * 16 + c.b / 16];
        }
    int most = 0, total = 0;
    for (const auto& [c, n] : colours) {
        most = std::max(most, n);
        total += n;
    }
    EXPECT_GT(colours.size(), 40u) << "hardly anything is drawn";
    EXPECT_LT(most, total * maxOne) << "one colour covers most of the frame";
}

/// The share of `region` (screen pixels, bottom-left origin) within `tolerance` of `colour`.
double share(const PixelImage& img, Rect region, Color32 colour, int tolerance) {
    int hits = 0, all = 0;
    for (float y = region.min.y; y < region.max.y; y += 2)
        for (float x = region.min.x; x < region.max.x; x += 2, ++all)
            hits += difference(img.atScreenPoint({x, y}), colour) <= tolerance ? 1 : 0;
    return all ? static_cast<double>(hits) / all : 0;
}

/// Drawn with the seekers' cones and again without them: the cones tint the ground they lie
/// on towards their seeker's colour. Returns how many sampled ground points changed so.
int conePointsTinted(ScreenshotGame& t, const PixelImage& with) {
    MatchManager* gm = MatchManager::instance(*t.game);
    const Camera* camera = Camera::main(*t.game);
    if (!gm || !camera) return 0;
    std::vector<std::pair<Vec2, Color32>> points;  // screen point, cone colour
    std::vector<MeshRenderer*> fans;
    for (const auto& s : gm->seekers()) {
        if (!s || !s->seekerCones || !s->seekerCones->activeInHierarchy()) continue;
        VisionCone& cone = *s->seekerCones->getComponent<VisionCone>();
        MeshRenderer* fan = cone.renderer.get();
        if (!fan || !cone.coneMaterial) continue;
        fans.push_back(fan);
        Vec3 ahead = cone.transform().forward();
        ahead.y = 0;
        for (float f : {0.3f, 0.45f, 0.6f, 0.75f}) {
            const Vec3 at = cone.transform().position() + glm::normalize(ahead) * (cone.visionRange * f);
            const Vec3 p = camera->worldToScreenPoint({at.x, 0.02f, at.z});
            if (p.z > 0 && p.x > 0 && p.y > 0 && p.x < kScreen.x && p.y < kScreen.y)
                points.push_back({{p.x, p.y}, cone.coneMaterial->color.to32()});
        }
    }
    for (MeshRenderer* fan : fans)
        fan->setEnabled(false);
    const PixelImage without = t.frame();
    for (MeshRenderer* fan : fans)
        fan->setEnabled(true);
    int tinted = 0;
    for (const auto& [at, colour] : points) {
        const Color32 a = with.atScreenPoint(at), b = without.atScreenPoint(at);
        // Nearer the cone's colour with the cone than without it, by a visible step.
        if (difference(a, colour) + 8 < difference(b, colour)) ++tinted;
    }
    return tinted;
}

struct Shot {
    const char* name;
    bool interstitials;
    double maxOneColour;  // share of the frame one colour may cover
    std::function<void(ScreenshotGame&)> reach;
    std::function<void(ScreenshotGame&, const PixelImage&)> check;
};

std::function<void(ScreenshotGame&)> moment(const char* name) {
    return [name](ScreenshotGame& t) { t.reach(name); };
}

const std::vector<Shot>& shots() {
    static const std::vector<Shot> all = {
        {"lobby", false, 0.6, moment("lobby"),
         [](ScreenshotGame& t, const PixelImage& img) {
             t.expectButtons(img, {"btnHide", "btnSeek", "btnShop"});
         }},
        {"tutorial", false, 0.6,
         [](ScreenshotGame& t) {
             t.reach("lobby");
             const Rect hide = t.game->findObject("btnHide")->getComponent<UiRect>()->screenRect();
             t.game->slot<Input>().injectClick(hide.center());
             ASSERT_TRUE(t.stepUntil([&] { return t.game->findObject("TutorialScreen") != nullptr; }, 3));
             for (int i = 0; i < 20; ++i)
                 t.step();  // its pop-in is over
         },
         [](ScreenshotGame& t, const PixelImage& img) { t.expectButtons(img, {"btnOK"}); }},
        {"hiding", false, 0.6, moment("hiding"),
         [](ScreenshotGame& t, const PixelImage& img) { t.expectButtons(img, {"btnSpeedUp"}); }},
        {"cone", false, 0.6, moment("cone"),
         [](ScreenshotGame& t, const PixelImage& img) {
             t.expectButtons(img, {"btnSpeedUp"});
             EXPECT_GE(conePointsTinted(t, img), 2) << "no seeker's cone shows on the ground";
         }},
        {"seek", false, 0.6, moment("seek"),
         [](ScreenshotGame& t, const PixelImage& img) {
             t.expectButtons(img, {"btnSpeedUp"});
             EXPECT_GE(conePointsTinted(t, img), 2) << "the seeker does not see its own cone";
         }},
        {"caught", false, 0.6, moment("caught"),
         [](ScreenshotGame& t, const PixelImage& img) {
             // The cage's bars stand between the camera and the seeker.
             const Character& me = *MatchManager::instance(*t.game)->playerCharacter();
             const MeshRenderer* bar = nullptr;
             std::vector<MeshRenderer*> parts;
             me.playerCage->getComponentsInChildren<MeshRenderer>(parts, false);
             for (MeshRenderer* r : parts)
                 if (r->enabled() && r->material) bar = r;
             ASSERT_NE(bar, nullptr);
             EXPECT_GT(share(img, {{0, 0}, kScreen}, bar->material->color.to32(), 60), 0.04)
                 << "the cage is not in sight";
         }},
        {"win", false, 0.6, moment("win"),
         [](ScreenshotGame& t, const PixelImage& img) {
             t.expectButtons(img, {"btnSpin", "btnNextLevel", "btnReplay"});
         }},
        {"lose", false, 0.6, moment("lose"),
         [](ScreenshotGame& t, const PixelImage& img) {
             t.expectButtons(img, {"btnSkipLevel", "btnItem", "btnReplay"});
         }},
        {"shop", false, 0.6, moment("shop"),
         [](ScreenshotGame& t, const PixelImage& img) {
             t.expectButtons(img, {"btnBack", "btnBuy"});
         }},
        {"settings", false, 0.6, moment("settings"),
         [](ScreenshotGame& t, const PixelImage& img) {
             t.expectButtons(img, {"btnSound", "btnMusic", "btnVibrate"});
             EXPECT_EQ(t.game->time().timeScale, 0) << "the match pauses under the popup";
         }},
        {"ad", true, 0.85,  // the ad's dark backdrop fills most of the screen
         moment("lose"),
         [](ScreenshotGame& t, const PixelImage& img) {
             ASSERT_TRUE(t.game->slot<AdNetwork>().overlayShowing()) << "the lose screen's interstitial is up";
             // The backdrop at the edges, the card's top-left corner, and nothing of the lose
             // screen's buttons through it.
             EXPECT_GT(share(img, {{4, 300}, {60, 420}}, {18, 20, 32, 255}, 6), 0.95);
             const float unit = std::min(kScreen.x, kScreen.y);
             const Vec2 card{kScreen.x * 0.5f - unit * 0.38f + 4, kScreen.y * 0.5f + unit * 0.24f - 4};
             EXPECT_LE(difference(img.atScreenPoint(card), {255, 140, 60, 255}), 16);
             EXPECT_LT(t.faceShare(img, "btnReplay"), 0.05) << "the ad covers the game";
         }},
    };
    return all;
}

// One case per screen, so the windows open side by side when the tests run in parallel.
struct Screenshot : ::testing::TestWithParam<std::size_t> {};

TEST_P(Screenshot, IsDrawnWithItsOwnWidgetsAndScene) {
    if (const char* d = std::getenv("DISPLAY"); !d || !*d)
        GTEST_SKIP() << "needs a display: run the tests under xvfb-run (DISPLAY is not set)";
    pinGlDriver();
    const Shot& s = shots()[GetParam()];
    const std::filesystem::path out = "screenshots";
    std::filesystem::create_directories(out);
    ScreenshotGame t;
    ASSERT_NO_FATAL_FAILURE(t.open(s.interstitials));
    ASSERT_NO_FATAL_FAILURE(s.reach(t));
    ASSERT_NO_FATAL_FAILURE(t.show());
    const PixelImage img = t.frame();
    EXPECT_TRUE(img.writePng(out / (std::string(s.name) + ".png")));
    expectDrawn(img, s.maxOneColour);
    s.check(t, img);
    t.game.reset();
    std::filesystem::remove_all(t.dir);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, Screenshot, ::testing::Range<std::size_t>(0, shots().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                             return std::string(shots()[param.param].name);
                         });

}  // namespace

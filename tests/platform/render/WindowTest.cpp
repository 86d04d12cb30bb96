// The window on a real X display (CI runs it under xvfb-run, where no window manager runs):
// fullscreen both ways, and the place and size it reopens at.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "RenderTestSupport.h"
#include "platform/render/Display.h"
#include "support/PinnedGlDriver.h"

using namespace platform;

namespace {

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        if (!rendertest::haveDisplay()) GTEST_SKIP() << "needs a display: run under xvfb-run (DISPLAY is not set)";
        testsupport::pinGlDriver();
        dir = rendertest::freshDir("window");
        std::ofstream(dir / "settings.json") << R"({"window": {"width": 640, "height": 360, "x": 30, "y": 40}})";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::unique_ptr<Game> open() {
        auto game = std::make_unique<Game>(rendertest::quietOptions(false));
        Display& d = game->slot<Display>();
        d.setSettingsPath(dir / "settings.json");
        EXPECT_TRUE(d.open("window test"));
        return game;
    }
    /// Steps frames until the drawable is `size` (the desktop answers in its own time).
    // The X server answers a resize when it gets to it: on a busy machine that can take seconds,
    // and a sanitized build's fullscreen frames are slow too, so the wait is by the clock.
    static bool reaches(Game& game, Vec2 size) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < giveUp) {
            game.step(rendertest::kDt);
            if (game.slot<Display>().size() == size) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    nlohmann::json saved() const {
        std::ifstream in(dir / "settings.json");
        return nlohmann::json::parse(in);
    }

    std::filesystem::path dir;
};

TEST_F(Window, FullscreenFillsTheDisplayAndComesBackToTheWindowBothWays) {
    auto game = open();
    Display& d = game->slot<Display>();
    ASSERT_TRUE(reaches(*game, {640, 360}));
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    for (int round = 0; round < 2; ++round) {
        d.setFullscreen(true);
        EXPECT_TRUE(reaches(*game, Vec2(bounds.w, bounds.h))) << "round " << round << ": the whole display";
        EXPECT_TRUE(saved().at("window").at("fullscreen").get<bool>());
        d.setFullscreen(false);
        EXPECT_TRUE(reaches(*game, {640, 360})) << "round " << round << ": the window as it was";
    }
    game.reset();
    const nlohmann::json w = saved().at("window");
    EXPECT_FALSE(w.at("fullscreen").get<bool>());
    EXPECT_EQ(w.at("width"), 640);
    EXPECT_EQ(w.at("height"), 360);
    EXPECT_EQ(w.at("x"), 30) << "where it was, not where the fullscreen put it";
    EXPECT_EQ(w.at("y"), 40);
}

TEST_F(Window, AGameClosedInFullscreenReopensInFullscreenAndLeavesToItsWindow) {
    {
        auto game = open();
        game->slot<Display>().setFullscreen(true);
        game->step(rendertest::kDt);
    }
    auto game = open();
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    EXPECT_TRUE(reaches(*game, Vec2(bounds.w, bounds.h)));
    game->slot<Display>().setFullscreen(false);
    EXPECT_TRUE(reaches(*game, {640, 360}));
}

// The game's last shutdown before the process exits leaves the window and the driver to the
// exit, but still saves where the window was.
TEST_F(Window, AGameEndingWithTheProcessSavesItsWindowAndLeavesTheRestToTheExit) {
    auto game = open();
    Display& d = game->slot<Display>();
    d.setWindowSize(500, 300);
    ASSERT_TRUE(reaches(*game, {500, 300}));
    d.endWithProcess();
    game.reset();
    const nlohmann::json w = saved().at("window");
    EXPECT_EQ(w.at("width"), 500);
    EXPECT_EQ(w.at("height"), 300);
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video was left running for the exit to end";
}

}  // namespace

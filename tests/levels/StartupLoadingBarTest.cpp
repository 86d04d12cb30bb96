/*
 * Steps a small startup scene in frames of 0.05 s and checks that the game scene waits for a full
 * bar.
 */
#include <gtest/gtest.h>

#include "levels/StartupLoadingBar.h"
#include "platform/core/Game.h"

namespace {

TEST(StartupLoadingBar, TheBarFillsOnTimeAndTheGameSceneTakesOverWhenFull) {
    platform::GameOptions o;
    o.logToConsole = false;
    platform::Game game(o);
    platform::Image* bar = nullptr;
    game.scenes().add("Startup", [&](platform::Game& g) {
        bar = &g.createObject("bar").addComponent<platform::Image>();
        auto& loading = g.createObject("Loading").addComponent<StartupLoadingBar>();
        loading.barImage = bar;
        loading.fillRate = 2;  // full after half a second
    });
    game.scenes().add("GameScene", [](platform::Game& g) { g.createObject("main"); });
    game.scenes().load("Startup");
    game.step(0.05f);
    for (int i = 0; i < 5; ++i)
        game.step(0.05f);
    ASSERT_NE(game.findObject("bar"), nullptr);
    // Five counted frames give 5 * 0.05 * 2 = 0.5. The tolerance leaves room for one more frame,
    // worth 0.1.
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.11f);
    EXPECT_EQ(game.findObject("main"), nullptr) << "held until the bar is full";
    for (int i = 0; i < 6; ++i)
        game.step(0.05f);
    EXPECT_EQ(game.scenes().activeScene(), "GameScene");
    EXPECT_NE(game.findObject("main"), nullptr);
    // The startup scene's objects are gone by now, so the bar pointer must not be read past this
    // point.
    EXPECT_EQ(game.findObject("bar"), nullptr);
}

}  // namespace

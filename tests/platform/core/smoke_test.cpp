/*
 * Checks that a headless game starts up and counts one step as one frame.
 */
#include <gtest/gtest.h>
#include "platform/core/Game.h"
TEST(Smoke, GameSteps) {
    platform::Game game({.seed = 1, .headless = true, .dataDir = {}, .assetsDir = {}, .logToConsole = false});
    game.step(0.016f);
    EXPECT_EQ(game.time().frameCount, 1u);
}

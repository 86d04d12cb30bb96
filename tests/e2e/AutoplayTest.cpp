#include <gtest/gtest.h>

#include "app/SampleScene.h"
#include "app/autoplay/AutoplayBot.h"
#include "core/InfoPlayer.h"

using namespace platform;

namespace {

// The bot plays through the screens as a person would: the lobby's side buttons, the keys,
// and the result screens' buttons, while the game keeps its own score.
TEST(Autoplay, PlaysMatchesOnBothSidesThroughTheScreens) {
    GameOptions o;
    o.logToConsole = false;
    o.assetsDir = GRUBBLE_TEST_ASSETS;
    o.seed = 9;
    Game game(o);
    app::registerScenes(game);
    game.scenes().load("Startup");
    auto& bot = game.createObject("AutoplayBot").addComponent<app::AutoplayBot>();
    bot.side = app::AutoplayBot::Side::Alternate;
    bot.matches = 2;
    while (!game.quitRequested() && game.time().unscaledTime < 400) game.step(1.0f / 60);
    ASSERT_TRUE(game.quitRequested()) << "the bot stops the game after its matches";
    ASSERT_EQ(bot.results.size(), 2u);
    EXPECT_FALSE(bot.results[0].seeker);
    EXPECT_TRUE(bot.results[1].seeker);
    const InfoPlayer::Profile& p = InfoPlayer::profile(game);
    int wins = 0, gold = 0;
    for (const auto& r : bot.results) {
        EXPECT_GT(r.seconds, 5.0) << "a match runs past its hiding countdown";
        wins += r.win ? 1 : 0;
        gold += r.gold;
    }
    // A win moves the level on when its next-level button is pressed (the bot stops on the
    // last result screen without pressing it).
    EXPECT_EQ(p.LevelPlayer, wins - (bot.results.back().win ? 1 : 0));
    EXPECT_EQ(p.GoldPlayer, gold) << "each result screen pays its match gold as it shows";
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/GameScene.h"
#include "devtools/autoplay/AutoplayBot.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/SdkOverlays.h"
#include "profile/PlayerProfile.h"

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
    while (!game.quitRequested() && game.time().unscaledTime < 400)
        game.step(1.0f / 60);
    ASSERT_TRUE(game.quitRequested()) << "the bot stops the game after its matches";
    ASSERT_EQ(bot.results.size(), 2u);
    EXPECT_FALSE(bot.results[0].seeker);
    EXPECT_TRUE(bot.results[1].seeker);
    const PlayerProfile::Profile& p = PlayerProfile::profile(game);
    int wins = 0, gold = 0;
    for (const auto& r : bot.results) {
        EXPECT_GT(r.seconds, 5.0) << "a match runs past its hiding countdown";
        wins += r.win ? 1 : 0;
        gold += r.gold;
    }
    // A win moves the level on when its next-level button is pressed (the bot stops on the
    // last result screen without pressing it).
    EXPECT_EQ(p.levelsPassed, wins - (bot.results.back().win ? 1 : 0));
    EXPECT_EQ(p.gold, gold) << "each result screen pays its match gold as it shows";
}

/// A game on its start-up scene with every ad shown, as `latency`, `seconds` and `autoClose`
/// set the interstitial, and the bot in it.
struct BotWithAds {
    std::unique_ptr<Game> game;
    app::AutoplayBot* bot = nullptr;
};
BotWithAds botWithAds(float latency, float seconds, bool autoClose, int matches) {
    GameOptions o;
    o.logToConsole = false;
    o.assetsDir = GRUBBLE_TEST_ASSETS;
    o.seed = 9;
    BotWithAds b{std::make_unique<Game>(o)};
    Game& game = *b.game;
    auto& ads = game.slot<AdNetwork>();
    AdNetworkConfig c = *AdNetworkConfig::fromFlag("always", ads.config());
    c.interstitial.latency = latency;
    c.interstitialSeconds = seconds;
    c.autoClose = autoClose;
    ads.setConfig(c);
    game.slot<Analytics>().deliverOnNextFrame(true);
    app::registerScenes(game);
    game.scenes().load("Startup");
    b.bot = &game.createObject("AutoplayBot").addComponent<app::AutoplayBot>();
    b.bot->matches = matches;
    return b;
}

// Under an ad the bot's clicks press nothing: with ads that wait for their close button, it
// still plays every match by answering each ad as a person with a keyboard would.
TEST(Autoplay, ClosesAdsThatWaitForAPressAndPlaysOn) {
    BotWithAds b = botWithAds(0.2f, 0.5f, false, 2);
    Game& game = *b.game;
    const app::AutoplayBot& bot = *b.bot;
    while (!game.quitRequested() && game.time().unscaledTime < 400)
        game.step(1.0f / 60);
    ASSERT_TRUE(game.quitRequested());
    ASSERT_EQ(bot.results.size(), 2u);
    const auto events = game.slot<Analytics>().eventNames();
    EXPECT_EQ(std::count(events.begin(), events.end(), "INTER_AD_SHOW"), 2) << "each result screen showed one";
    EXPECT_FALSE(sdkOverlayShowing(game)) << "the bot closed the last one before it stopped";
}

// A result counts when its screen comes up, even with an interstitial opening over it at once.
TEST(Autoplay, CountsAResultWhenItsScreenShowsUnderTheInterstitial) {
    BotWithAds b = botWithAds(0, 5, true, 1);
    Game& game = *b.game;
    app::AutoplayBot& bot = *b.bot;
    std::uint64_t screenFrame = 0, resultFrame = 0;
    bool adOverScreen = false;
    bot.onResult = [&](const app::AutoplayBot::Result&) { resultFrame = game.time().frameCount; };
    while (!game.quitRequested() && game.time().unscaledTime < 400) {
        game.step(1.0f / 60);
        if (!screenFrame && (game.findObject("WinScreen") || game.findObject("LoseScreen")))
            screenFrame = game.time().frameCount;
        if (screenFrame && game.time().frameCount <= screenFrame + 2)
            adOverScreen = adOverScreen || sdkOverlayShowing(game);
    }
    ASSERT_TRUE(game.quitRequested());
    ASSERT_NE(screenFrame, 0u);
    ASSERT_TRUE(adOverScreen) << "the interstitial opens with the result screen";
    ASSERT_NE(resultFrame, 0u);
    EXPECT_LE(resultFrame, screenFrame + 1) << "counted as the screen came up, not once the ad had closed";
}

}  // namespace

// A recorded run plays back to the same end: the bot's match recorded at the input, then
// replayed without the bot from the recording alone.

#include <gtest/gtest.h>

#include "app/GameScene.h"
#include "app/Launch.h"
#include "devtools/autoplay/AutoplayBot.h"
#include "devtools/replay/ReplayPlayer.h"
#include "devtools/replay/ReplayRecorder.h"
#include "platform/input/Input.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/ui/UiRect.h"

namespace {

platform::GameOptions options(std::uint64_t seed) {
    platform::GameOptions o;
    o.logToConsole = false;
    o.assetsDir = GRUBBLE_TEST_ASSETS;
    o.seed = seed;
    return o;
}

/// The bot plays `matches` matches on `side` from a profile with `gold`, recorded.
app::ReplayFile recordBot(std::uint64_t seed, const char* side, int matches, int gold) {
    platform::Game game(options(seed));
    game.prefs().setInt("GoldPlayer", gold);
    app::CommandLine cl;
    cl.autoplaySide = side;
    cl.matches = matches;
    cl.adFill = "always";
    app::applyCommandLine(game, cl);  // as the headless binary starts
    app::ReplayRecorder recorder(game, cl, "unused.rec");
    app::registerScenes(game);
    game.scenes().load("Startup");
    auto& bot = game.createObject("AutoplayBot").addComponent<app::AutoplayBot>();
    bot.side = std::string(side) == "seek" ? app::AutoplayBot::Side::Seek : app::AutoplayBot::Side::Alternate;
    bot.matches = matches;
    while (!game.quitRequested() && game.time().unscaledTime < 400)
        game.step(1.0f / 30);
    EXPECT_TRUE(game.quitRequested()) << "the bot finished its matches";
    EXPECT_EQ(bot.results.size(), static_cast<std::size_t>(matches));
    return recorder.recording();
}

TEST(Replay, ARecordedRunPlaysBackToTheSameResultsCapturesProfileAndEvents) {
    // Two matches, one on each side, with the result screens' buttons and a level reload between.
    const app::ReplayFile recorded = recordBot(8, "alternate", 2, 250);
    ASSERT_EQ(recorded.outcome.results.size(), 2u);
    EXPECT_NE(recorded.outcome.results[0].seeker, recorded.outcome.results[1].seeker);
    ASSERT_FALSE(recorded.outcome.events.empty());
    EXPECT_EQ(std::get<int>(recorded.profile.at("GoldPlayer")), 250) << "the starting profile is kept";

    // Through the file's text, as --replay reads it.
    std::string error;
    const auto file = app::ReplayFile::parse(recorded.text(), error);
    ASSERT_TRUE(file) << error;
    app::ReplayPlayer player(*file, options(999));  // the seed comes from the file
    const app::ReplayOutcome got = player.play();
    EXPECT_EQ(got.results, recorded.outcome.results);
    EXPECT_EQ(got.events, recorded.outcome.events);
    EXPECT_EQ(got.profile, recorded.outcome.profile);
    EXPECT_EQ(app::ReplayPlayer::difference(recorded.outcome, got), "");
}

TEST(Replay, WithoutItsInputTheRunEndsDifferentlyAndTheDifferenceIsNamed) {
    app::ReplayFile file = recordBot(3, "seek", 1, 0);
    for (auto& frame : file.frames)
        frame.events.clear();  // nobody pressed anything
    app::ReplayPlayer player(file, options(3));
    const app::ReplayOutcome got = player.play();
    EXPECT_TRUE(got.results.empty()) << "no match starts without the lobby's button";
    EXPECT_EQ(app::ReplayPlayer::difference(file.outcome, got).rfind("match 1: recorded level 1, seek", 0), 0u)
        << app::ReplayPlayer::difference(file.outcome, got);
}

// The recording with its first frame stepping `dt`, checksummed as a sound file is.
std::string withFrameStep(app::ReplayFile file, float dt) {
    file.frames.front().dt = dt;
    return file.text();
}

TEST(Replay, AFileBeyondTheSizeLimitIsRefusedWithoutReadingItAll) {
    std::string error;
    EXPECT_FALSE(app::ReplayFile::load("/dev/zero", error)) << "a device that never ends";
    EXPECT_NE(error.find("larger than 64 MB"), std::string::npos) << error;
}

TEST(Replay, AFileThatIsDamagedCutShortOrForeignIsRefusedWithItsReason) {
    app::ReplayFile small;
    small.seed = 77;
    small.profile["GoldPlayer"] = 12;
    small.profile["sensivitePlayer"] = 0.3f;
    small.uiScale = 0.8f;  // a player's smaller UI: the presses land where it put the buttons
    platform::InputFrame frame;
    frame.dt = 1.0f / 60;
    frame.screen = platform::Vec2{1280, 720};
    platform::InputEvent click;
    click.type = platform::InputEvent::Type::PointerDown;
    click.position = {640.25f, 100.1f};
    frame.events = {click};
    small.frames = {frame, platform::InputFrame{0.1f, {}, {}}};
    small.outcome.results = {{1, false, true, 2, 30}};
    small.outcome.events = {"WIN_WORKER_LEVEL_001"};
    const std::string text = small.text();

    std::string error;
    const auto back = app::ReplayFile::parse(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, 77u);
    EXPECT_EQ(back->uiScale, 0.8f);
    EXPECT_EQ(back->profile, small.profile);
    ASSERT_EQ(back->frames.size(), 2u);
    EXPECT_EQ(back->frames[0].events[0].position, click.position) << "floats read back exactly";
    EXPECT_EQ(back->frames[0].dt, frame.dt);
    EXPECT_EQ(back->outcome, small.outcome);

    std::string flipped = text;
    flipped[flipped.find("640.25")] = '7';
    struct Bad {
        const char* what;
        std::string text;
        const char* reason;
    };
    const std::vector<Bad> bad = {
        {"one digit changed", flipped, "checksum"},
        {"cut short", text.substr(0, text.size() / 2), "cut short"},
        {"cut at a line end", text.substr(0, text.find("match ")), "no end line"},
        {"another program's file", "PK\x03\x04 not a replay\n", "not a grubble replay"},
        {"a newer version", "grubble-replay 3\n" + text.substr(text.find('\n') + 1), "version 3"},
        {"empty", "", "no end line"},
        {"a frame step of 1e18 s", withFrameStep(small, 1e18f), "bad frame line"},
        {"a frame step of 2 s", withFrameStep(small, 2.0f), "bad frame line"},
    };
    for (const Bad& b : bad) {
        error.clear();
        EXPECT_FALSE(app::ReplayFile::parse(b.text, error)) << b.what;
        EXPECT_NE(error.find(b.reason), std::string::npos) << b.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

TEST(Replay, APressOnTheAdsCloseButtonIsRecordedAndReplayed) {
    // As in a window: ads wait for their close button, which takes the press before the game.
    auto setUp = [](platform::Game& game) {
        auto& ads = game.slot<platform::AdNetwork>();
        platform::AdNetworkConfig c = *platform::AdNetworkConfig::fromFlag("always", ads.config());
        c.rewarded.latency = 0.2f;
        c.rewardedSeconds = 1;
        c.autoClose = false;
        ads.setConfig(c);
    };
    app::ReplayFile recorded;
    {
        platform::Game game(options(5));
        setUp(game);
        app::ReplayRecorder recorder(game, app::CommandLine{}, "unused.rec");
        app::registerScenes(game);
        game.scenes().load("Startup");
        auto& input = game.slot<platform::Input>();
        auto stepFor = [&](double seconds) {
            for (int i = 0; i < static_cast<int>(seconds * 30); ++i)
                game.step(1.0f / 30);
        };
        stepFor(3);  // the lobby is up and a video has loaded
        platform::SceneObject* invisible = game.findObject("btnStartInvisible");
        ASSERT_NE(invisible, nullptr);
        input.injectClick(invisible->getComponent<platform::UiRect>()->screenRect().center());
        stepFor(1.5);  // the video has run its course and waits to be closed
        ASSERT_TRUE(game.slot<platform::AdNetwork>().overlayShowing());
        const platform::ScreenRect close = platform::AdOverlay::closeButtonRect(input.screenSize());
        input.injectOverlayPress(close.center());
        stepFor(1);
        EXPECT_FALSE(game.slot<platform::AdNetwork>().overlayShowing()) << "the press closed the video";
        recorded = recorder.recording();
    }
    ASSERT_EQ(recorded.outcome.events.back(), "REWARD_AD_SHOW_START_INVISIBLE_LEVEL_001");

    app::ReplayPlayer player(recorded, options(5));  // with the recorded ad settings, autoClose off
    const app::ReplayOutcome got = player.play();
    EXPECT_EQ(app::ReplayPlayer::difference(recorded.outcome, got), "");
    EXPECT_FALSE(player.game().slot<platform::AdNetwork>().overlayShowing()) << "closed by the replayed press";
}

}  // namespace

// The win screen with its multiplier spin, and the lose screen with skip, booster and replay.
#include "screens/ScreenFixture.h"

#include <set>

#include "platform/prefs/PreferenceStore.h"
#include "support/Tuning.h"

namespace {

// Each test sets up the totals of a finished match through the match manager, shows a result
// screen and compares gold, labels, events and progress. Rewards come mostly from grantReward(),
// which needs no video, so what a reward pays can be checked apart from how it is earned.
struct ResultTest : ScreenFixture {
    /// A finished match worth `gold`, with two rescues at 12 gold (not the built-in 10) and 5
    /// gold picked up.
    void endMatch(int gold, bool seeker = false) {
        gm->setPlayerSide(seeker ? PlayerSide::Seeker : PlayerSide::Hider);
        // The value differs from the built-in one so that a screen with a fixed amount would show.
        // Two rescues or two captures then come to 24 gold.
        testsupport::tune(*gm, [](MatchTuning& t) { t.goldPerRescue = 12; });
        // A hider's gold comes from its rescues, a seeker's from its captures.
        for (int i = 0; i < 2; ++i)
            seeker ? gm->countPaidCapture() : gm->countPlayerRescue();
        gm->collectGold(5);
        // The remainder may be negative. For 30 it is 30 - 24 - 5 = 1, but for 0 it is -29: the
        // match pays nothing while the labels still show 24 and 5.
        gm->addMatchGold(gold - 2 * 12 - 5);  // the rest of the match's gold
    }
    WinScreen& win() { return *ui.win; }
    LoseScreen& lose() { return *ui.lose; }
    // This reads the preferences and not the profile, so a payment that was never saved is caught.
    int savedGold() { return game->prefs().getInt("GoldPlayer"); }
};

TEST_F(ResultTest, WinPaysOnceOnShowingAndTheMultiplierAfterTheVideo) {
    build();
    profile().set(&PlayerProfile::Profile::gold, 100);
    endMatch(30);
    panel->show(ScreenId::Win);
    EXPECT_EQ(profile().gold, 130);
    EXPECT_EQ(savedGold(), 130);
    EXPECT_EQ(ui.goldLabel->text, "130");
    EXPECT_EQ(win().rescueCountLabel->text, "2");
    EXPECT_EQ(win().rescueGoldLabel->text, "24");
    EXPECT_EQ(win().pickupGoldLabel->text, "5");
    EXPECT_EQ(events(), (std::vector<std::string>{"WIN_WORKER_LEVEL_001"}));

    // The needle swings over every sector, never below x2.
    std::set<int> seen;
    // Forty frames are 5 s, enough for the needle to reach each sector. The set would also catch
    // the starting 0 if it were still there after a step.
    for (int i = 0; i < 40; ++i) {
        step();
        seen.insert(ui.multiplierNeedle->currentMultiplier);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 5}));
    EXPECT_EQ(ui.multiplierNeedle->multiplierLabel->text, "X" + std::to_string(ui.multiplierNeedle->currentMultiplier));
    EXPECT_EQ(ui.multiplierNeedle->multipliedGoldLabel->text,
              std::to_string(30 * ui.multiplierNeedle->currentMultiplier));

    // Spin: the needle stops; two refused videos pay nothing and keep the multiplier.
    platform::Button& spin = buttonAt(*ui.winRoot, "spin/btnSpin");
    spin.click();
    // The multiplier is read after the press, since where the needle stops depends on timing. The
    // sums below therefore work with x and not a fixed number.
    const int x = ui.multiplierNeedle->currentMultiplier;
    step(10);
    EXPECT_EQ(ui.multiplierNeedle->currentMultiplier, x) << "stopped on its sector";
    spin.click();
    EXPECT_EQ(profile().gold, 130);
    EXPECT_TRUE(win().spinPanel->activeSelf());

    grantReward();
    // The 30 gold was paid when the screen showed, so the reward adds the missing part only. With
    // x = 3 it adds 60, giving 190 in all.
    EXPECT_EQ(profile().gold, 130 + 30 * (x - 1)) << "the match pays x times its gold in all";
    EXPECT_EQ(savedGold(), profile().gold);
    EXPECT_FALSE(win().spinPanel->activeSelf());
    EXPECT_EQ(count("REWARD_AD_SHOW_X2_COIN"), 1);

    grantReward();  // a second reward for the same match
    EXPECT_EQ(profile().gold, 130 + 30 * (x - 1));
    EXPECT_EQ(count("REWARD_AD_SHOW_X2_COIN"), 1);
}

TEST_F(ResultTest, TheMultiplierNeverPaysBelowOnce) {
    build();
    profile().set(&PlayerProfile::Profile::gold, 100);
    endMatch(30);
    // No step may come between showing the screen and pressing spin, because the first one gives
    // the needle a sector and the 0 would be gone.
    panel->show(ScreenId::Win);
    // Pressed before the needle has reported any sector: currentMultiplier is still 0.
    ASSERT_EQ(ui.multiplierNeedle->currentMultiplier, 0);
    win().onSpinPressed();
    grantReward();
    // multiplier() raises the 0 to 1, so the reward adds 30 * (1 - 1) = 0. With the raw value it
    // would add 30 * (0 - 1) = -30 and leave 100.
    EXPECT_EQ(profile().gold, 130) << "a 0 would have taken the gold back";
    EXPECT_EQ(win().multiplier(), 1);
}

TEST_F(ResultTest, WinVideoPlaysAndPaysThroughTheAdsWrapper) {
    build(1.0f);
    run(1);  // a video has loaded
    endMatch(40);
    panel->show(ScreenId::Win);
    step(3);
    win().onSpinPressed();
    const int x = ui.multiplierNeedle->currentMultiplier;
    // A stopped needle with a real sector is needed here; the three steps before the press provide
    // it.
    ASSERT_GE(x, 2);
    run(1.5f);  // the video plays and rewards at its end
    // The profile starts without gold, so the 40 paid on showing and the 40 * (x - 1) from the
    // video add up to 40 * x. The payment does not wait for the video to be closed.
    EXPECT_EQ(profile().gold, 40 * x);
    EXPECT_EQ(count("VIDEO_REWARD_AD"), 1);
    EXPECT_EQ(count("REWARD_AD_SHOW_X2_COIN"), 1);
}

TEST_F(ResultTest, WinPopsTheBannerAndDetachesTheLookCamera) {
    build();
    const platform::Vec3 eye = look->cameraPoint->position();
    platform::SceneObject& banner = *win().titleBanner;
    EXPECT_FLOAT_EQ(banner.transform().localScale().x, 0.5f);
    panel->show(ScreenId::Win);
    EXPECT_EQ(look->cameraPoint->parent(), nullptr);
    // Cutting the camera point loose from its parent must keep its place in the world, or the view
    // would jump as the win screen appears.
    EXPECT_EQ(look->cameraPoint->position(), eye);
    run(0.5f);
    EXPECT_GT(banner.transform().localScale().x, 0.9f) << "out-back overshoots on its way";
    run(0.75f);
    EXPECT_FLOAT_EQ(banner.transform().localScale().x, 1);
    // Leaving the screen puts the scale back to 0.5, so the next showing starts from the small
    // size again.
    panel->show(ScreenId::Lobby);
    EXPECT_FLOAT_EQ(banner.transform().localScale().x, 0.5f) << "every showing pops it again";
}

TEST_F(ResultTest, NextLevelAdvancesAndReplayReloadsTheSameLevel) {
    build();
    profile().set(&PlayerProfile::Profile::levelsPassed, 4);
    profile().set(&PlayerProfile::Profile::nextTemplate, 4);
    // The player wins as a seeker so that the way back to the lobby has a side to undo. The gold
    // label shows 24 from two captures, although the match total is 0.
    endMatch(0, true);
    panel->show(ScreenId::Win);
    EXPECT_EQ(win().rescueGoldLabel->text, "24");
    EXPECT_EQ(count("WIN_GRUBBLE_LEVEL_005"), 1);

    ui.levelLabel->text.clear();
    buttonAt(*ui.winRoot, "btnReplay").click();
    EXPECT_EQ(shownScreen(), ScreenId::Lobby);
    EXPECT_FALSE(gm->playerIsSeeker());
    EXPECT_EQ(ui.levelLabel->text, "LEVEL 5") << "the same level reloaded";
    EXPECT_EQ(profile().levelsPassed, 4);
    EXPECT_EQ(count("REPLAY_LEVEL_005"), 1);

    // Replay has made the player a hider again, so the seeker side is set once more. Otherwise the
    // check after btnNextLevel would pass without any change of side.
    gm->setPlayerSide(PlayerSide::Seeker);
    panel->show(ScreenId::Win);
    buttonAt(*ui.winRoot, "btnNextLevel").click();
    EXPECT_EQ(shownScreen(), ScreenId::Lobby);
    EXPECT_FALSE(gm->playerIsSeeker());
    EXPECT_EQ(profile().levelsPassed, 5);
    // Two counters move together on a win: levelsPassed, saved as LevelPlayer, and nextTemplate,
    // saved as LevelGame. Replay above changed neither the level label nor levelsPassed.
    EXPECT_EQ(profile().nextTemplate, 5);
    EXPECT_EQ(game->prefs().getInt("LevelPlayer"), 5);
    EXPECT_EQ(game->prefs().getInt("LevelGame"), 5);
    EXPECT_EQ(ui.levelLabel->text, "LEVEL 6");
    EXPECT_TRUE(ui.lobby->sideChoice->activeSelf()) << "the lobby offers the choice of side again";
}

TEST_F(ResultTest, LosePaysTheGoldAndLogsTheLoss) {
    struct Case {
        bool seeker;
        int gold;
        const char* event;
    };
    for (const Case c : {Case{false, 25, "FAIL_WORKER_LEVEL_001"}, Case{true, 0, "FAIL_GRUBBLE_LEVEL_001"}}) {
        game = std::make_unique<platform::Game>(MatchFixture::quiet());
        build();
        profile().set(&PlayerProfile::Profile::gold, 7);
        endMatch(c.gold, c.seeker);
        panel->show(ScreenId::Lose);
        EXPECT_EQ(profile().gold, 7 + c.gold);
        EXPECT_EQ(savedGold(), 7 + c.gold);
        // A seeker's two paid captures do not appear in this count, which looks at who is caged
        // when the match ends; nobody is here. The gold label beside it does come from the
        // captures.
        EXPECT_EQ(lose().rescueCountLabel->text, c.seeker ? "0" : "2") << "a seeker's count: in cages at the end";
        EXPECT_EQ(lose().countCaptionLabel->text, c.seeker ? "CAUGHT" : "FREED");
        EXPECT_EQ(lose().rescueGoldLabel->text, "24");
        EXPECT_EQ(lose().goldCaptionLabel->text, c.seeker ? "CAPTURE GOLD" : "RESCUE GOLD");
        EXPECT_EQ(lose().pickupGoldLabel->text, "5");
        EXPECT_EQ(events(), (std::vector<std::string>{c.event}));
        EXPECT_EQ(lose().invisibleRetryButton->activeSelf(), !c.seeker) << "the booster is a hider's";
        // The seeker's loss hides the button, and leaving the screen brings it back, so a hider's
        // later loss does not find it missing.
        panel->show(ScreenId::Lobby);
        EXPECT_TRUE(lose().invisibleRetryButton->activeSelf()) << "ready for the next loss";
    }
}

TEST_F(ResultTest, SkipLevelFromLevelFiveGoesToSixAfterTheVideo) {
    build();
    profile().set(&PlayerProfile::Profile::levelsPassed, 4);
    profile().set(&PlayerProfile::Profile::nextTemplate, 4);
    endMatch(10);
    panel->show(ScreenId::Lose);
    // The loss has logged its own event on showing; dropping it lets the exact list below hold
    // nothing but the skip.
    clearEvents();

    buttonAt(*ui.loseRoot, "offers/btnSkipLevel").click();  // refused: no video ready
    EXPECT_EQ(profile().levelsPassed, 4);
    EXPECT_EQ(shownScreen(), ScreenId::Lose);

    grantReward();
    EXPECT_EQ(shownScreen(), ScreenId::Lobby);
    EXPECT_EQ(profile().levelsPassed, 5);
    EXPECT_EQ(profile().nextTemplate, 5);
    EXPECT_EQ(game->prefs().getInt("LevelPlayer"), 5);
    EXPECT_EQ(ui.levelLabel->text, "LEVEL 6");
    // The event names the level skipped to: after the advance levelsPassed is 5, so it says 006.
    // The booster restart below stays on its level and names that one.
    EXPECT_EQ(events(), (std::vector<std::string>{"REWARD_AD_SHOW_SKIP_LEVEL_006"}));

    // The lose screen is no longer shown, so a late reward may not skip another level.
    grantReward();  // a stale reward after leaving the screen
    EXPECT_EQ(profile().levelsPassed, 5);
}

TEST_F(ResultTest, BoosterRestartShowsTheDisplayOnceAndLogsOnePlayEvent) {
    build();
    profile().set(&PlayerProfile::Profile::levelsPassed, 2);
    endMatch(10);
    panel->show(ScreenId::Lose);
    clearEvents();

    buttonAt(*ui.loseRoot, "offers/btnItem").click();
    EXPECT_FALSE(gm->playerInvisible()) << "refused: nothing changes";
    grantReward();
    EXPECT_TRUE(gm->playerInvisible());
    EXPECT_EQ(shownScreen(), ScreenId::Match);
    EXPECT_EQ(ui.matchHud->hidingCountdownTitle->text, "Time to hide");
    EXPECT_EQ(profile().levelsPassed, 2);
    step(2);
    const std::string time = ui.matchHud->hidingCountdownLabel->text;

    // The reloaded level's set-up starts the match, which finds the display shown.
    gm->startMatch();
    step();
    EXPECT_EQ(count("PLAY_WORKER_LEVEL_003"), 1);
    EXPECT_EQ(count("REWARD_AD_SHOW_RELOAD_INVISIBLE_LEVEL_003"), 1);
    EXPECT_EQ(ui.matchHud->hidingCountdownLabel->text, time) << "the countdown did not start again";
}

TEST_F(ResultTest, LoseReplayGoesBackToTheLobbyOnTheSameLevel) {
    build();
    profile().set(&PlayerProfile::Profile::levelsPassed, 11);
    endMatch(0, true);
    panel->show(ScreenId::Lose);
    EXPECT_EQ(lose().rescueGoldLabel->text, "24");
    ui.levelLabel->text.clear();
    buttonAt(*ui.loseRoot, "btnReplay").click();
    EXPECT_EQ(shownScreen(), ScreenId::Lobby);
    EXPECT_FALSE(gm->playerIsSeeker());
    // levelsPassed stays at 11, so the label reads 12 and the event 012. Replay loads the level
    // again without advancing.
    EXPECT_EQ(ui.levelLabel->text, "LEVEL 12");
    EXPECT_EQ(count("REPLAY_LEVEL_012"), 1);
}

}  // namespace

// Whole matches scripted through the input a player uses: the lobby's side buttons, the
// tutorial's OK, the movement keys, the result screens' buttons and the rewarded videos they
// ask for. Each checks the screens that came up, the saved profile and the analytics stream.

#include "e2e/ScriptedGame.h"

#include "player/FirstPersonHands.h"
#include "screens/MultiplierNeedle.h"
#include "screens/WinScreen.h"
#include "shop/SkinCatalogue.h"

namespace {

using Strings = std::vector<std::string>;

/// What a script does every frame of the hunt until the match is decided.
using Arrange = std::function<void(ScriptedGame&)>;

void blindAiSeekers(ScriptedGame& t) {
    for (auto& s : t.gm()->seekers())
        if (s && !s->isPlayer) ScriptedGame::coneOf(*s).setEnabled(false);
}

/// The player's seeker sees the first free hiders, one after another, until `upTo` are caged;
/// then its cone goes dark.
Arrange seekerCatches(int upTo) {
    return [upTo](ScriptedGame& t) {
        blindAiSeekers(t);
        ScriptedGame::coneOf(t.player()).setEnabled(t.gm()->caughtCount() < upTo);
        for (Character* h : t.hiders())
            if (h->isFree && t.gm()->caughtCount() < upTo) {
                ScriptedGame::intoCone(*h, t.player());
                return;
            }
    };
}

/// The player's hider is out of every cone's reach while the AI seekers cage the others.
void othersCaged(ScriptedGame& t) {
    t.gm()->startInvisibility();
    for (Character* h : t.hiders())
        if (h->isFree && !h->isPlayer) {
            ScriptedGame::intoCone(*h, *t.anAiSeeker());
            return;
        }
}

struct Ending {
    const char* name;
    const char* side;
    Arrange arrange;
    bool win;
    int captures;    // at the decision; -1: whatever the AI did
    bool byTimer;    // decided when the match timer ran out
    Strings events;  // the whole stream, from the lobby to the result screen
    const char* title;
    const char* countCaption;  // what the first figure counts: FREED for a hider, CAUGHT for a seeker
    const char* goldCaption;
};

/// The text of the label `path` under the result screen shown.
std::string shownText(ScriptedGame& t, const char* path) {
    platform::SceneObject* screen = t.game->findObject(t.screen() == "Win" ? "WinScreen" : "LoseScreen");
    platform::SceneObject* o = screen ? screen->find(path) : nullptr;
    const auto* label = o && o->activeInHierarchy() ? o->getComponent<platform::TextLabel>() : nullptr;
    return label ? label->text : "(not shown)";
}

TEST_F(ScriptedGame, EachEndingOfAMatchShowsItsScreenPaysItsGoldAndLogsIt) {
    const std::vector<Ending> endings = {
        {"a hider holds out until the timer",
         "btnHide",
         [](ScriptedGame& t) { t.blindSeekers(); },
         true,
         0,
         true,
         {"PLAY_WORKER_LEVEL_001", "START_GAME_TUMBO_LEVEL_001", "INTER_AD_SHOW", "WIN_WORKER_LEVEL_001"},
         "YOU SURVIVED!",
         "FREED",
         "RESCUE GOLD"},
        {"a hider walks into a cone",
         "btnHide",
         [](ScriptedGame& t) { ScriptedGame::intoCone(t.player(), *t.anAiSeeker()); },
         false,
         -1,
         false,
         {"PLAY_WORKER_LEVEL_001", "START_GAME_TUMBO_LEVEL_001", "INTER_AD_SHOW", "FAIL_WORKER_LEVEL_001"},
         "CAUGHT!",
         "FREED",
         "RESCUE GOLD"},
        {"a hider is never caught but too many others are caged",
         "btnHide",
         othersCaged,
         false,
         -1,
         false,
         {"PLAY_WORKER_LEVEL_001", "START_GAME_TUMBO_LEVEL_001", "INTER_AD_SHOW", "FAIL_WORKER_LEVEL_001"},
         "TOO MANY CAGED!",
         "FREED",
         "RESCUE GOLD"},
        {"the seeker catches everyone",
         "btnSeek",
         seekerCatches(100),
         true,
         5,
         false,
         {"PLAY_GRUBBLE_LEVEL_001", "START_GAME_TUMBO_LEVEL_001", "INTER_AD_SHOW", "WIN_GRUBBLE_LEVEL_001"},
         "ALL CAUGHT!",
         "CAUGHT",
         "CAPTURE GOLD"},
        {"the seeker has four caged when the timer runs out",
         "btnSeek",
         seekerCatches(4),
         true,
         4,
         true,
         {"PLAY_GRUBBLE_LEVEL_001", "START_GAME_TUMBO_LEVEL_001", "INTER_AD_SHOW", "WIN_GRUBBLE_LEVEL_001"},
         "YOU WIN!",
         "CAUGHT",
         "CAPTURE GOLD"},
        {"the seeker has three caged when the timer runs out",
         "btnSeek",
         seekerCatches(3),
         false,
         3,
         true,
         {"PLAY_GRUBBLE_LEVEL_001", "START_GAME_TUMBO_LEVEL_001", "INTER_AD_SHOW", "FAIL_GRUBBLE_LEVEL_001"},
         "TIME'S UP!",
         "CAUGHT",
         "CAPTURE GOLD"},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        ASSERT_NO_FATAL_FAILURE(start());
        const float timer = 8;
        ASSERT_NO_FATAL_FAILURE(play(e.side, 2, timer));
        const double huntStart = game->time().time;

        // The capture dots: a hider's marks on the hiders the seekers may leave free, a
        // seeker's on the catches that win, 4 at the time-up and every hider at any time.
        const bool seeking = std::string(e.side) == "btnSeek";
        platform::SceneObject& row = *game->findObject("parentDot");
        const int c = static_cast<int>(hiders().size());
        for (int i = 0; i < c; ++i) {
            platform::SceneObject& dot = row.child(i);
            EXPECT_EQ(dot.child(0).activeInHierarchy(), !seeking && i >= gm()->captureGoal()) << "dot " << i;
            EXPECT_EQ(dot.find("timeUpGoal")->activeInHierarchy(), seeking && i == 3) << "dot " << i;
            EXPECT_EQ(dot.find("allCaughtGoal")->activeInHierarchy(), seeking && i == c - 1) << "dot " << i;
        }

        // A second of walking forward on the keyboard moves the player's character.
        const platform::Vec3 from = player().transform().position();
        input().injectKey(platform::Key::W, true);
        run(1);
        input().injectKey(platform::Key::W, false);
        EXPECT_GT(glm::length(player().transform().position() - from), 1.0f) << "W walks";

        ASSERT_TRUE(stepUntil([&] { return decided(); }, timer + 1, [&] { e.arrange(*this); }));
        const double decidedAt = game->time().time;
        const int captures = gm()->caughtCount();
        const float timeLeft = MatchHud::instance(*game)->matchTimeLeft;
        if (e.captures >= 0) {
            EXPECT_EQ(captures, e.captures);
        }
        if (e.byTimer) {
            EXPECT_NEAR(decidedAt - huntStart, timer, 2 * kDt);
        } else {
            EXPECT_GT(timeLeft, 1.0f) << "decided at the capture, well before the timer";
        }
        if (!e.win && !e.byTimer) {
            // The match timer goes on counting under the lose sequence.
            run(2);
            EXPECT_LT(MatchHud::instance(*game)->matchTimeLeft, timeLeft - 1.5f);
        }
        ASSERT_TRUE(stepUntil([&] { return onResult(); }, 6));
        EXPECT_NEAR(game->time().time - decidedAt, e.win ? 2.0 : 4.0, 2 * kDt) << "the staged result";
        EXPECT_EQ(screen(), e.win ? "Win" : "Lose");
        EXPECT_EQ(screens, (Strings{"Lobby", "Tutorial", "GamePlay", e.win ? "Win" : "Lose"}));

        // The result screen paid the match's gold once, and the profile is on disk.
        run(1);
        EXPECT_EQ(profile().gold, gm()->matchGold());
        EXPECT_EQ(saved("GoldPlayer"), gm()->matchGold());
        if (std::string(e.side) == "btnSeek") {
            EXPECT_GE(gm()->matchGold(), captures * gm()->tuning().goldPerRescue) << "a seeker earns every capture";
        }
        EXPECT_EQ(saved(std::string(e.side) == "btnSeek" ? "isFirstGrubble" : "isFirstWorker"), 1);
        EXPECT_EQ(saved("LogEventStartLevel01"), 1);
        EXPECT_EQ(saved("LevelPlayer"), 0);
        EXPECT_EQ(events(), e.events);

        // The screen tells what happened, and the side's own figures.
        const bool seeker = std::string(e.side) == "btnSeek";
        const char* titlePath = e.win ? "bgTitleWin/band/title" : "title/band/title";
        EXPECT_EQ(shownText(*this, titlePath), e.title);
        EXPECT_EQ(shownText(*this, "figures/rescued/caption"), e.countCaption);
        EXPECT_EQ(shownText(*this, "figures/rescueGold/caption"), e.goldCaption);
        // A seeker's count is of the cages full at the end, its gold of every capture.
        EXPECT_EQ(shownText(*this, "figures/rescued/count"), std::to_string(seeker ? captures : gm()->rescueCount()));
        EXPECT_EQ(
            shownText(*this, "figures/rescueGold/gold/amount"),
            std::to_string((seeker ? gm()->paidCaptureCount() : gm()->rescueCount()) * gm()->tuning().goldPerRescue));
        if (!e.win) {
            // A seeker's loss offers skip alone, in the middle; a hider's also the booster.
            platform::SceneObject* booster = game->findObject("btnItem");
            EXPECT_EQ(booster && booster->activeInHierarchy(), !seeker);
            const float skipX =
                game->findObject("btnSkipLevel")->getComponent<platform::UiRect>()->screenRect().center().x;
            if (seeker) {
                EXPECT_NEAR(skipX, input().screenSize().x / 2, 2) << "SKIP LEVEL sits in the middle";
            } else {
                EXPECT_LT(skipX, input().screenSize().x / 2) << "SKIP LEVEL left of INVISIBLE";
            }
        }

        // Next level after a win, the same level after a loss.
        click(e.win ? "btnNextLevel" : "btnReplay");
        EXPECT_EQ(screen(), "Lobby");
        EXPECT_EQ(saved("LevelPlayer"), e.win ? 1 : 0);
        EXPECT_EQ(saved("LevelGame"), e.win ? 1 : 0);
        if (!e.win) {
            EXPECT_EQ(events().back(), "REPLAY_LEVEL_001");
        }
    }
}

struct ResultScreenScripts : ScriptedGame {
    /// A hider's match lost by walking into a cone; returns on the lose screen.
    void loseAsHider() {
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(play("btnHide"));
        ASSERT_TRUE(stepUntil([&] { return onResult(); }, 12, [&] { intoCone(player(), *anAiSeeker()); }));
        ASSERT_EQ(screen(), "Lose");
    }
    /// A seeker's match won by catching every hider; returns on the win screen.
    void winAsSeeker(int gold = 0) {
        ASSERT_NO_FATAL_FAILURE(start(gold));
        ASSERT_NO_FATAL_FAILURE(play("btnSeek"));
        const Arrange arrange = seekerCatches(100);
        ASSERT_TRUE(stepUntil([&] { return onResult(); }, 12, [&] { arrange(*this); }));
        ASSERT_EQ(screen(), "Win");
    }
};

TEST_F(ResultScreenScripts, TheBoosterReplaysTheLevelInvisibleAndNoConeCatchesThePlayer) {
    ASSERT_NO_FATAL_FAILURE(loseAsHider());
    const int startEvents = count("START_GAME_TUMBO_LEVEL_001");
    click("btnItem");
    // The video plays, closes and rewards; the level reloads and starts its match by itself.
    ASSERT_TRUE(stepUntil([&] { return screen() == "GamePlay" && gm()->matchRunning(); }, 5));
    EXPECT_TRUE(gm()->playerInvisible());
    EXPECT_EQ(count("VIDEO_REWARD_AD"), 1);
    EXPECT_EQ(count("REWARD_AD_SHOW_RELOAD_INVISIBLE_LEVEL_001"), 1);
    EXPECT_EQ(count("PLAY_WORKER_LEVEL_001"), 2);
    EXPECT_EQ(count("START_GAME_TUMBO_LEVEL_001"), startEvents) << "a level starts once per installation";

    ASSERT_TRUE(stepUntil([&] { return gm()->seekersHunting(); }, 15));
    run(3);  // the player's character stands in a cone, unseen
    stepUntil([] { return false; }, 3, [&] { intoCone(player(), *anAiSeeker()); });
    EXPECT_TRUE(player().isFree) << "an invisible player is never caged";
    EXPECT_EQ(saved("LevelPlayer"), 0);
    EXPECT_EQ(screens.back(), "GamePlay");
}

TEST_F(ResultScreenScripts, AClickUnderTheInterstitialPressesNothingUntilItCloses) {
    // A bot's click reaches the game the way a person's does: never through the ad.
    ASSERT_NO_FATAL_FAILURE(loseAsHider());
    ASSERT_TRUE(stepUntil([&] { return platform::sdkOverlayShowing(*game); }, 2)) << "the interstitial shows";
    const platform::Vec2 replay =
        game->findObject("btnReplay")->getComponent<platform::UiRect>()->screenRect().center();
    input().injectClick(replay);
    step();
    step();
    EXPECT_EQ(count("REPLAY_LEVEL_001"), 0) << "the button under the ad was pressed";
    EXPECT_EQ(screen(), "Lose");
    ASSERT_TRUE(stepUntil([&] { return !platform::sdkOverlayShowing(*game); }, 5)) << "the ad closes itself";
    input().injectClick(replay);
    step();
    step();
    EXPECT_EQ(count("REPLAY_LEVEL_001"), 1) << "the same click once the ad is gone";
}

TEST_F(ResultScreenScripts, SkipLevelAfterItsVideoGoesToTheNextLevel) {
    ASSERT_NO_FATAL_FAILURE(loseAsHider());
    click("btnSkipLevel");
    ASSERT_TRUE(stepUntil([&] { return screen() == "Lobby"; }, 5)) << "the video rewards and the lobby shows";
    EXPECT_EQ(profile().levelsPassed, 1);
    EXPECT_EQ(saved("LevelPlayer"), 1);
    EXPECT_EQ(saved("LevelGame"), 1);
    const Strings all = events();
    const Strings tail(all.end() - 2, all.end());
    EXPECT_EQ(tail, (Strings{"VIDEO_REWARD_AD", "REWARD_AD_SHOW_SKIP_LEVEL_002"}));
    EXPECT_EQ(screens, (Strings{"Lobby", "Tutorial", "GamePlay", "Lose", "Lobby"}));
}

TEST_F(ResultScreenScripts, TheSpinPaysTheMatchGoldTimesItsMultiplierInAll) {
    ASSERT_NO_FATAL_FAILURE(winAsSeeker(100));
    const int gold = gm()->matchGold();
    ASSERT_GT(gold, 0);
    EXPECT_EQ(saved("GoldPlayer"), 100 + gold);
    run(0.5);  // the needle swings
    click("btnSpin");
    const int x = game->findObject("WinScreen")->getComponent<WinScreen>()->multiplier();
    ASSERT_GE(x, 2);
    ASSERT_TRUE(stepUntil([&] { return count("REWARD_AD_SHOW_X2_COIN") == 1; }, 5)) << "the video rewards";
    EXPECT_EQ(profile().gold, 100 + gold * x);
    EXPECT_EQ(saved("GoldPlayer"), 100 + gold * x);
    const Strings all = events();
    const Strings tail(all.end() - 2, all.end());
    EXPECT_EQ(tail, (Strings{"VIDEO_REWARD_AD", "REWARD_AD_SHOW_X2_COIN"}));
    click("btnNextLevel");
    EXPECT_EQ(saved("GoldPlayer"), 100 + gold * x) << "paid once";
}

TEST_F(ScriptedGame, ASkinBoughtInTheShopIsWornInTheNextMatch) {
    ASSERT_NO_FATAL_FAILURE(start(1000));
    ASSERT_NO_FATAL_FAILURE(click("btnShop"));
    ASSERT_TRUE(stepUntil([&] { return screen() == "Shop"; }, 5));
    step();
    const HiderSkin& skin = SkinCatalogue::instance(*game)->hiderSkins[3];
    platform::SceneObject* grid = game->findObject("shopProductPlayer")->find("grid");
    ASSERT_NE(grid, nullptr);
    click("btnBuy", &grid->child(3));
    EXPECT_EQ(saved("GoldPlayer"), 1000 - skin.price);
    EXPECT_EQ(saved("idItemShopPlayer"), 3);
    EXPECT_EQ(saved("ProductPlayer3"), 1);
    click("btnBack");
    ASSERT_TRUE(stepUntil([&] { return screen() == "Lobby"; }, 5));

    ASSERT_NO_FATAL_FAILURE(play("btnHide"));
    for (Character* h : hiders())
        EXPECT_EQ(h->hiderBody->material, skin.bodyMaterial);
    ASSERT_TRUE(stepUntil(
        [&] { return FirstPersonHands::instance(*game) && FirstPersonHands::instance(*game)->hiderHandsRenderer; }, 2));
    EXPECT_EQ(FirstPersonHands::instance(*game)->hiderHandsRenderer->material, skin.handMaterial);
    EXPECT_EQ(screens, (Strings{"Lobby", "Shop", "Lobby", "Tutorial", "GamePlay"}));
}

}  // namespace

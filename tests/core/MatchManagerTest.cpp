/*
 * Checks the match manager from start to result: who wins and why, when each stage of the ending
 * comes, which counts and gold sums are kept, and that the start event goes out once per level.
 * Most tests build the scene, start a match, feed captures or gold straight into the manager and
 * call decide() or onTimeUp() themselves, so no character has to catch anyone. Results are then
 * read after enough frames for the delayed screens. Tests that loop over cases with a new Game
 * clear the character lists first, because the old pointers die with the old Game.
 */
#include "MatchFixture.h"

#include <climits>

#include "platform/prefs/PreferenceStore.h"
#include "screens/GoldCounter.h"
#include "screens/ResultScreen.h"
#include "services/Vibration.h"

using namespace platform;

namespace {

struct Results : MatchFixture {};

// With a hiding player the goal is hiders minus hidersSpared, here 6 - 2 = 4, and reaching it
// loses. With a seeking player the goal is every hider, and when time runs out at least 4 must be
// caught.
TEST_F(Results, TheResultTable) {
    struct Case {
        const char* what;
        bool seeker;
        int hiders, offsetWin, captures;
        bool playerCaught;  // the hiding player's character is out of play
        bool viaTimer;      // decided by the timer; else by reaching the goal
        ScreenId expect;
        MatchOutcome outcome;  // what the result screen tells
    };
    // The last case tells the fixed 4 apart from the goal: 3 of 3 are caught, yet the timer still
    // reads it as a loss because 3 is below 4.
    const Case cases[] = {
        {"hider: timer, count below the goal", false, 6, 2, 3, false, true, ScreenId::Win, MatchOutcome::Survived},
        {"hider: timer, count at the goal", false, 6, 2, 4, false, true, ScreenId::Lose, MatchOutcome::TooManyCaged},
        {"hider: goal reached at once", false, 6, 2, 4, false, false, ScreenId::Lose, MatchOutcome::TooManyCaged},
        {"seeker: everyone caught at once", true, 6, 0, 6, false, false, ScreenId::Win, MatchOutcome::AllCaught},
        {"seeker: timer with 3 caught", true, 6, 0, 3, false, true, ScreenId::Lose, MatchOutcome::TooFewCaught},
        {"seeker: timer with 4 caught", true, 6, 0, 4, false, true, ScreenId::Win, MatchOutcome::EnoughCaught},
        {"seeker: timer with every one of 3 caught", true, 3, 0, 3, false, true, ScreenId::Lose,
         MatchOutcome::TooFewCaught},
    };
    for (const Case& c : cases) {
        game = std::make_unique<Game>(quiet());
        hiders.clear();
        seekers.clear();
        build(c.hiders);
        gm->setPlayerSide(c.seeker ? PlayerSide::Seeker : PlayerSide::Hider);
        // Set after build(), which creates the manager, and before the match starts.
        testsupport::tune(*gm, [&c](MatchTuning& t) { t.hidersSpared = c.offsetWin; });
        startMatch();
        for (int i = 0; i < c.captures; ++i) {
            gm->countCapture();
            // countCapture() only counts; the caller has to decide once the goal is met.
            // playerIsSeeker() is the right argument because a full count is a win for the seeker
            // and a loss for the hider.
            if (!c.viaTimer && gm->caughtCount() == gm->captureGoal()) gm->decide(gm->playerIsSeeker());
        }
        if (c.viaTimer) gm->onTimeUp();
        EXPECT_FALSE(gm->matchRunning()) << c.what;
        EXPECT_EQ(gm->outcome(), c.outcome) << c.what;
        EXPECT_EQ(gm->caughtAtDecision(), c.captures) << c.what;
        // Longer than either ending: a win shows its screen after 2 s, a loss after 4 s.
        run(4.5f);
        EXPECT_EQ(shownScreen(), c.expect) << c.what;
        // Started again on the same manager, so the outcome of the finished match has to be reset.
        startMatch();
        EXPECT_EQ(gm->outcome(), MatchOutcome::Undecided) << "a new match: " << c.what;
    }
}

// One capture is below the goal of 4, so the timer alone would call this a win; a Lose screen
// therefore proves that the earlier decision held.
TEST_F(Results, ACaughtHiderLosesAndTheTimerChangesNothingAfterwards) {
    build(6);
    testsupport::tune(*gm, [](MatchTuning& t) { t.hidersSpared = 2; });
    startMatch();
    gm->countCapture();
    hiders[0]->inMatch = false;  // the player's own capture
    gm->decide(false);
    run(1.0f);
    gm->onTimeUp();  // the timer still runs out during the sequence
    // Together with the first second this makes 4.5 s since the decision, past the 4 s a loss
    // takes.
    run(3.5f);
    EXPECT_EQ(shownScreen(), ScreenId::Lose);
}

TEST_F(Results, OnlyTheFirstDecisionOfAMatchCounts) {
    build(3);
    gm->setPlayerSide(PlayerSide::Seeker);
    startMatch();
    for (int i = 0; i < 3; ++i)
        gm->countCapture();
    gm->decide(true);  // every hider caught
    int endGames = 0;
    // Added after decide(), which has already raised matchEnded, so only a second ending would be
    // counted.
    gm->matchEnded.add([&] { ++endGames; });
    run(0.5f);
    gm->onTimeUp();  // fewer than 4 caught would read as a loss
    run(4.5f);
    EXPECT_EQ(shownScreen(), ScreenId::Win) << "the win stays on screen";
    EXPECT_EQ(endGames, 0) << "no second end of game";
}

TEST_F(Results, InvisibilityEndsWithTheMatch) {
    build(3);
    gm->startInvisibility();  // an invisible start
    startMatch();
    gm->onTimeUp();
    // Checked with no frame stepped since onTimeUp(), so invisibility has to end inside that call
    // and not later in the end sequence.
    EXPECT_FALSE(gm->playerInvisible());
}

// A win starts the animations at once and shows its screen at 2 s; a loss waits 2 s for the
// animations and shows its screen at 4 s. In both, matchEnded comes first.
TEST_F(Results, StagedTimingAndEventOrder) {
    for (bool win : {true, false}) {
        game = std::make_unique<Game>(quiet());
        hiders.clear();
        seekers.clear();
        build(4);
        startMatch();
        std::vector<std::pair<std::string, double>> log;
        // Taken right before the decision with no frame in between, so logged times count from
        // decide().
        const double t0 = game->time().time;
        auto note = [&](const char* what) { log.emplace_back(what, game->time().time - t0); };
        gm->matchEnded.add([&] { note("endGame"); });
        // Sampled inside the animation callbacks, since a check after the loop could not tell
        // whether the jingle began with them or later.
        bool jingleWithEvent = false;
        auto jingle = [&] {
            jingleWithEvent = sounds->jingleSource->isPlaying() &&
                              sounds->jingleSource->clip == (win ? sounds->winJingle : sounds->loseJingle);
        };
        // Both outcomes are listened to whichever is expected, so animations of the wrong side
        // would show up as the wrong name in the log.
        gm->winAnimationsStart.add([&] {
            note("CharacterWin");
            jingle();
        });
        gm->loseAnimationsStart.add([&] {
            note("CharacterLose");
            jingle();
        });
        gm->decide(win);
        double shownAt = -1;
        // At most 300 frames, or 5 s, so a screen that never appears fails the test instead of
        // hanging it.
        for (int i = 0; i < 300 && shownAt < 0; ++i) {
            game->step(kDt);
            if (shownScreen() == (win ? ScreenId::Win : ScreenId::Lose)) shownAt = game->time().time - t0;
        }
        // Stops here if an event is missing, because the next lines index the first two entries.
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[0].first, "endGame");
        EXPECT_EQ(log[1].first, win ? "CharacterWin" : "CharacterLose");
        // Delays end on a frame boundary, hence the tolerance of one frame.
        EXPECT_NEAR(log[1].second, win ? 0.0 : 2.0, kDt + 1e-6);
        EXPECT_NEAR(shownAt, win ? 2.0 : 4.0, kDt + 1e-6) << (win ? "win" : "loss");
        EXPECT_TRUE(jingleWithEvent) << "the jingle starts with the characters' animations";
    }
}

TEST_F(Results, PlayGameStartsTheMatch) {
    build(4);
    // Leftovers as from an earlier match; startMatch() has to bring all three sums back to zero.
    gm->addMatchGold(40);
    gm->collectGold(5);
    gm->countPlayerRescue();
    int starting = 0, started = 0;
    gm->matchStarting.add([&] {
        ++starting;
        EXPECT_TRUE(gm->matchRunning()) << "the match is open when the level marks its player";
        EXPECT_EQ(started, 0);
    });
    gm->charactersStart.add([&] { ++started; });
    gm->startMatch();
    EXPECT_TRUE(gm->matchRunning());
    EXPECT_EQ(gm->matchGold(), 0);
    EXPECT_EQ(gm->pickedUpGold(), 0);
    EXPECT_EQ(gm->rescueCount(), 0);
    EXPECT_EQ(shownScreen(), ScreenId::Match);
    EXPECT_EQ(starting, 1);
    // 3 frames make 0.05 s, still short of the 0.1 s delay; the 6 frames below bring it to 0.15 s,
    // past it.
    run(0.05f);
    EXPECT_EQ(started, 0);
    run(0.1f);
    EXPECT_EQ(started, 1) << "characters start 0.1 s after the match";
}

struct StartEvent : MatchFixture {};

TEST_F(StartEvent, SentOncePerLevelInTheRunAndAcrossARestart) {
    // The process id keeps test runs side by side out of each other's data, and the directory is
    // emptied first so that no stored key is left from before.
    const auto dir = std::filesystem::temp_directory_path() / ("grubble-gm-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto options = quiet();
    options.dataDir = dir;
    auto countStarts = [&](const std::string& name) {
        // events() returns a new vector on each call, so one copy is kept for begin and end to
        // belong together.
        const auto e = events();
        return std::count(e.begin(), e.end(), name);
    };
    game = std::make_unique<Game>(options);
    build(4);
    PlayerProfile::profile(*game).levelsPassed = 0;
    gm->startMatch();
    gm->startMatch();  // a retry in the same run
    EXPECT_EQ(countStarts("START_GAME_TUMBO_LEVEL_001"), 1);
    // The key is the number of levels passed with a 1 written after it, while the event name
    // carries the sum: 0 passed gives 01 and LEVEL_001, 4 passed gives 41 and LEVEL_005.
    EXPECT_EQ(game->prefs().getInt("LogEventStartLevel01"), 1);
    // Goes through set() so that the value is stored; the restarted game below reads the 4 back.
    PlayerProfile::profile(*game).set(&PlayerProfile::Profile::levelsPassed, 4);
    gm->startMatch();
    EXPECT_EQ(countStarts("START_GAME_TUMBO_LEVEL_005"), 1);
    EXPECT_EQ(game->prefs().getInt("LogEventStartLevel41"), 1);

    // A restart: a new game on the same data dir, once the first has let go of it.
    hiders.clear();
    seekers.clear();
    // Needed before the next line: assigning straight away would construct the new Game while the
    // old one still had the directory open.
    game.reset();
    game = std::make_unique<Game>(options);
    build(4);
    gm->startMatch();
    EXPECT_EQ(PlayerProfile::profile(*game).levelsPassed, 4);
    // The new Game's event list starts empty, so 0 means nothing was sent in this run.
    EXPECT_EQ(countStarts("START_GAME_TUMBO_LEVEL_005"), 0) << "the stored key remembers it";
    game.reset();
    std::filesystem::remove_all(dir);
}

struct Counting : MatchFixture {};

// The row is a bar filled from the left: with n caught, dots 0 to n - 1 are red, whichever hider
// it was.
TEST_F(Counting, DotsFollowCapturesAndRescues) {
    build(4);
    startMatch();
    auto dot = [&](int i) { return display->captureDotRow->child(i).getComponent<Image>()->sprite; };
    for (int i = 0; i < 3; ++i)
        gm->countCapture();
    EXPECT_EQ(dot(0), display->caughtDotSprite);
    EXPECT_EQ(dot(2), display->caughtDotSprite);
    EXPECT_EQ(dot(3), display->freeDotSprite);
    gm->countRescue();
    EXPECT_EQ(gm->caughtCount(), 2);
    EXPECT_EQ(dot(2), display->freeDotSprite) << "a rescue clears the last red dot";
    EXPECT_EQ(dot(1), display->caughtDotSprite);
    // From 2 caught this makes 7 with 4 dots: the row must cope with the excess, and the count is
    // not cut to its length.
    for (int i = 0; i < 5; ++i)
        gm->countCapture();  // more than there are dots
    EXPECT_EQ(gm->caughtCount(), 7);
}

// Two sums are at stake: the match gold, already at INT_MAX when 10 more arrive, and the label's
// balance plus match gold, INT_MAX - 5 + INT_MAX. Both have to stop at INT_MAX, as signed overflow
// is undefined.
TEST_F(Counting, GoldSumsStopAtTheLimit) {
    build(2);
    PlayerProfile::profile(*game).set(&PlayerProfile::Profile::gold, INT_MAX - 5);
    auto& label = game->createObject("gold").addComponent<TextLabel>();
    label.object().addComponent<GoldCounter>().label = &label;
    startMatch();
    gm->addMatchGold(INT_MAX);
    gm->collectGold(10);
    EXPECT_EQ(gm->matchGold(), INT_MAX);
    EXPECT_EQ(label.text, std::to_string(INT_MAX)) << "the balance with the match gold, not below zero";
}

TEST_F(Counting, SetGoldShowsTheMatchGoldAndLeavesTheBalance) {
    build(2);
    PlayerProfile::profile(*game).set(&PlayerProfile::Profile::gold, 100);
    auto& label = game->createObject("gold").addComponent<TextLabel>();
    label.object().addComponent<GoldCounter>().label = &label;
    startMatch();
    EXPECT_EQ(label.text, "100") << "the balance";
    gm->addMatchGold(15);
    gm->addMatchGold(10);
    EXPECT_EQ(label.text, "125");
    EXPECT_EQ(gm->matchGold(), 25);
    // Gold won stays apart from the balance during the match: the label adds 100 + 25, but profile
    // and stored value keep 100 until it is paid out.
    EXPECT_EQ(PlayerProfile::profile(*game).gold, 100);
    EXPECT_EQ(game->prefs().getInt("GoldPlayer"), 100);
    ResultScreen::payMatchGold(*game);
    EXPECT_EQ(PlayerProfile::profile(*game).gold, 125);
    // Still 125 and not 150: once paid, the 25 must no longer be added on top of the balance.
    EXPECT_EQ(label.text, "125") << "the balance, paid";
}

TEST_F(Counting, OutlineToggleAndDuplicateTargets) {
    build(2, 0);
    int on = 0, off = 0;
    gm->outlinesOn.add([&] { ++on; });
    gm->outlinesOff.add([&] { ++off; });
    // Outlines start shown, so the first toggle raises outlinesOff and the second outlinesOn.
    gm->toggleOutlines();
    gm->toggleOutlines();
    EXPECT_EQ(off, 1);
    EXPECT_EQ(on, 1);
    EXPECT_TRUE(gm->outlinesShown());
    EXPECT_FALSE(Character::someSeekerHeadsElsewhere(*gm, {1, 0, 1})) << "no seekers: nothing to go to";
}

struct Settings : MatchFixture {};

TEST_F(Settings, SoundAndVibrationSettingsGateEveryEffect) {
    build(2);
    PlayerProfile::Profile& p = PlayerProfile::profile(*game);
    // 0 means on and any other value off, which is why 2 is tried as well as 1.
    for (int setting : {0, 1, 2}) {
        p.soundOff = setting;
        p.vibrationOff = setting;
        // Both sources are shared between passes, so sound left from setting 0 would otherwise
        // look like playback under 1 or 2. The voice below is new each time and needs no stop.
        sounds->clickSource->stop();
        sounds->jingleSource->stop();
        Sounds::playClick(*game);
        sounds->playResultJingle(true);
        AudioSource& hiderVoice = game->createObject("voice").addComponent<AudioSource>();
        Sounds::playEffect(*game, &hiderVoice, sounds->captureClip);
        // The counter runs on through all passes, so only the difference tells what this pass did.
        const int before = Vibration::bridgeCalls(*game);
        Vibration::vibrateIfEnabled(*game, Vibration::kCaptureMilliseconds);
        const bool on = setting == 0;
        EXPECT_EQ(sounds->clickSource->isPlaying(), on) << setting;
        EXPECT_EQ(sounds->jingleSource->isPlaying(), on) << setting;
        EXPECT_EQ(hiderVoice.isPlaying(), on) << setting;
        EXPECT_EQ(Vibration::bridgeCalls(*game) - before, on ? 1 : 0) << setting;
    }
}

TEST_F(Settings, AWinJingleReplacesALoseJingle) {
    build(1);
    sounds->playResultJingle(false);
    // Moves playback well past 0.01 s, so the time check below proves a restart and not merely a
    // changed clip.
    run(0.3f);
    sounds->playResultJingle(true);
    EXPECT_EQ(sounds->jingleSource->clip, sounds->winJingle);
    EXPECT_LT(sounds->jingleSource->time(), 0.01f) << "from the start";
}

}  // namespace

// The in-match display: hiding countdown, match timer and clock face, capture dots, boost.
#include "screens/ScreenFixture.h"

#include "platform/ui/Image.h"
#include "support/Tuning.h"

namespace {

using platform::Color;

// The tests drive the match manager and read the display's labels, sprites and groups. By default
// a frame lasts 0.125 s, a fraction that floats hold exactly, so frames can be counted without
// rounding drift. Showing the display already runs its first step, which is why durations come out
// one frame short: 10 s ends after 79 further frames.
struct PlayGameTest : ScreenFixture {
    MatchHud& display() { return *ui.matchHud; }
    platform::AudioSource* tick() { return sounds->tickSource.get(); }
    platform::Button& boostButton() { return buttonAt(*ui.matchHudRoot, "btnSpeedUp"); }

    /// A hider match with six hiders, the player's character the first and in play.
    void startHiderMatch() {
        // The hiders must exist before front() is taken from the list, and the player's character
        // must be set and in play before the match starts.
        addHiders(6);
        testsupport::tune(*gm, [](MatchTuning& t) { t.hidersSpared = 2; });
        gm->setPlayerCharacter(gm->hiders().front());
        gm->playerCharacter()->inMatch = true;
        gm->startMatch();
    }
};

TEST_F(PlayGameTest, HidingCountdownCountsDownTicksEachSecondAndReleasesTheSeekers) {
    struct Case {
        bool seeker;
        int soundOff;
        const char* title;
        int ticks;
    };
    for (const Case c :
         {Case{false, 0, "Time to hide", 9}, Case{true, 0, "Starting in", 9}, Case{false, 1, "Time to hide", 0}}) {
        SCOPED_TRACE(c.title + std::string(c.soundOff ? " sound off" : ""));
        game = std::make_unique<platform::Game>(MatchFixture::quiet());
        build();
        profile().soundOff = c.soundOff;
        int released = 0;
        // The listener is added before startMatch(), so no release can be missed, and it counts
        // calls so that a second release in the same match would show up as 2.
        gm->hidingOver.add([&released] { ++released; });
        gm->setPlayerSide(c.seeker ? PlayerSide::Seeker : PlayerSide::Hider);
        gm->startMatch();

        EXPECT_EQ(display().hidingCountdownTitle->text, c.title);
        // The label drops fractions: 10 s less the first frame leaves 9.875 s, which reads 9. From
        // there to 0 it changes nine times, in line with the nine ticks expected.
        EXPECT_EQ(display().hidingCountdownLabel->text, "9") << "the number 9 shows at once";
        EXPECT_TRUE(display().hidingCountdownGroup->activeSelf());
        EXPECT_FALSE(display().matchTimerGroup->activeSelf());

        std::vector<std::string> labels;
        int ticks = 0;
        int frames = 0;
        // The frame limit turns a countdown that never ends into a failed check and not a test
        // that hangs.
        while (!gm->seekersHunting() && frames < 200) {
            step();
            ++frames;
            labels.push_back(display().hidingCountdownLabel->text);
            if (playedNow(tick())) {
                ++ticks;
                EXPECT_FALSE(gm->seekersHunting()) << "no tick in the frame that reaches 0";
            }
        }
        // 10 s at 8 frames a second: the first step ran when the screen showed.
        EXPECT_EQ(frames, 79);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(labels.back(), "0");
        // Dropping fractions makes 0 cover the remaining times from 0.875 s down to 0 s in steps
        // of 0.125 s, which is eight frames.
        EXPECT_EQ(std::count(labels.begin(), labels.end(), "0"), 8) << "0 shows during the last second";
        EXPECT_EQ(released, 1);
        EXPECT_FALSE(display().hidingCountdownGroup->activeSelf());
        EXPECT_TRUE(display().matchTimerGroup->activeSelf());
        EXPECT_EQ(display().matchTimerLabel->text, "01:00") << "the match timer starts in the same frame";
    }
}

TEST_F(PlayGameTest, MatchTimerDrainsTheClockTurnsRedTicksFromFiveToZeroAndEndsTheMatchOnce) {
    build();
    startHiderMatch();
    run(9.875f);  // the hiding countdown
    ASSERT_TRUE(gm->seekersHunting());
    EXPECT_EQ(display().matchTimerLabel->text, "01:00");
    // One frame has been drained already. The face empties over 59.875 s, so 0.125 s takes about
    // 0.002 off the full 1.
    EXPECT_FLOAT_EQ(display().clockFace->fillAmount(), 1 - 1.0f / 59.875f * 0.125f);

    // The list starts with the label shown now, so there is an earlier entry to look back at even
    // in the first pass of the loop, where the half-time check reads the last but one.
    std::vector<std::string> labels{display().matchTimerLabel->text};
    std::vector<std::string> ticksAt;
    std::string firstRed;
    float lastFill = display().clockFace->fillAmount();
    int frames = 0;
    while (!gm->resultDecided() && frames < 1000) {
        step();
        ++frames;
        const std::string& text = display().matchTimerLabel->text;
        labels.push_back(text);
        const bool red = display().matchTimerLabel->color == Color{1, 0, 0, 1};
        if (red && firstRed.empty()) firstRed = text;
        if (!red) {
            // Comparing text works as comparing times here because the labels have zero-padded
            // minutes and seconds of equal width.
            EXPECT_GE(text, "00:06") << "white only above the last six seconds";
        }
        // A tick is recorded by the time left, rounded up, and not by the label. The tick at the
        // very end then appears as 00:00.
        if (playedNow(tick())) ticksAt.push_back(MatchHud::formatTime(std::ceil(display().matchTimeLeft)));
        const float fill = display().clockFace->fillAmount();
        EXPECT_LE(fill, lastFill);
        // Asking for the label before as well picks the one frame in which 00:31 turns into 00:30.
        // The tolerance of 0.02 of the face is about 1.2 s.
        if (text == "00:30" && labels[labels.size() - 2] == "00:31") {
            EXPECT_NEAR(fill, 0.5f, 0.02f) << "half the face at half time";
        }
        lastFill = fill;
    }
    EXPECT_EQ(labels[1], "00:59");
    // 479 frames of 0.125 s are 59.875 s, one frame less than the full minute.
    EXPECT_EQ(frames, 479);
    EXPECT_EQ(firstRed, "00:06");
    EXPECT_TRUE(display().inFinalSeconds);
    EXPECT_EQ(ticksAt, (std::vector<std::string>{"00:05", "00:04", "00:03", "00:02", "00:01", "00:00"}));
    // No step has run since the loop ended, so this still looks at the deciding frame.
    EXPECT_TRUE(playedNow(tick())) << "the last tick sounds in the frame of the time-out call";
    EXPECT_FLOAT_EQ(display().clockFace->fillAmount(), 0);

    // The timer has ended: nothing changes any more until the screen hides.
    const float left = display().matchTimeLeft;
    run(1);
    EXPECT_EQ(display().matchTimeLeft, left);
    EXPECT_FALSE(std::any_of(labels.begin(), labels.end(), [](const std::string& l) { return l[0] == '-'; }));
}

TEST_F(PlayGameTest, AFrameLongerThanASecondTicksAtMostOnce) {
    build();
    startHiderMatch();
    int ticks = 0;
    // The countdown goes from 9.875 s to 7.375, 4.875 and 2.375, with one tick each, and passes 0
    // in the fourth frame, which is silent. The last two frames belong to the match timer, far
    // above the seconds in which it ticks.
    for (int i = 0; i < 6; ++i) {
        game->step(2.5f);  // hiding countdown, then the timer's first seconds
        ticks += playedNow(tick()) ? 1 : 0;
    }
    EXPECT_EQ(ticks, 3) << "the hiding countdown ticks once in each of its long frames but its last";
    game->step(50.0f);  // the timer near its end: 2.5 s left
    // The count starts afresh, so anything heard during the 50 s jump is left out.
    ticks = 0;
    int frames = 0;
    while (!gm->resultDecided() && frames++ < 5) {
        game->step(1.75f);
        ticks += playedNow(tick()) ? 1 : 0;
    }
    // The time left goes from 2.5 s to 0.75 s and then below 0. The first of these frames passes
    // both 2 and 1 but may sound a single tick; the second ends the match with another.
    EXPECT_EQ(ticks, 2);
}

TEST_F(PlayGameTest, TimeLabelsAreMinutesAndSecondsOfWholeSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are dropped, so 59.99 reads 00:59 and a caller that wants rounding up must do it
    // first. Times below zero read 00:00, since a long frame can overshoot the end. Minutes have
    // no upper limit: 6000 s gives three digits.
    for (const Case c : {Case{75, "01:15"}, Case{600, "10:00"}, Case{6000, "100:00"}, Case{60, "01:00"},
                         Case{59.99f, "00:59"}, Case{0.5f, "00:00"}, Case{-0.125f, "00:00"}})
        EXPECT_EQ(MatchHud::formatTime(c.seconds), c.text) << c.seconds;
}

TEST_F(PlayGameTest, DotsShowOnePerHiderAHiderTheSparedOnesASeekerTheCatchesThatWin) {
    struct Case {
        bool seeker;
        int hiders;
        int offsetWin;
        int firstMark;   // a hider's marks stand on this dot and every later shown one
        int timeUpGoal;  // a seeker's mark of the 4 that win at the time-up; -1: none
        int allCaught;   // a seeker's mark of the last catch; -1: none
    };
    // A hider's marks start at the number of hiders less the spared ones: 6 - 2 = 4 marks dots 4
    // and 5, while 3 - 0 = 3 marks none. For a seeker, 99 lies beyond the row, so that mark never
    // shows. The time-up goal is dot 3, the fourth catch, and is left out with four hiders or
    // fewer, where the last catch already covers it or four cannot be reached.
    for (const Case c : {Case{false, 6, 2, 4, -1, -1}, Case{false, 3, 0, 3, -1, -1}, Case{true, 5, 0, 99, 3, 4},
                         Case{true, 7, 0, 99, 3, 6}, Case{true, 4, 0, 99, -1, 3}, Case{true, 3, 0, 99, -1, 2}}) {
        SCOPED_TRACE(std::string(c.seeker ? "seeker " : "hider ") + std::to_string(c.hiders));
        game = std::make_unique<platform::Game>(MatchFixture::quiet());
        build();
        platform::SceneObject& row = *display().captureDotRow;
        ASSERT_EQ(row.childCount(), 12);
        // A dirty dot is planted before the screen shows, to prove that showing the display resets
        // the row.
        row.child(0).getComponent<platform::Image>()->sprite = display().caughtDotSprite;  // left from the last match
        gm->setPlayerSide(c.seeker ? PlayerSide::Seeker : PlayerSide::Hider);
        testsupport::tune(*gm, [&c](MatchTuning& t) { t.hidersSpared = c.offsetWin; });
        panel->show(ScreenId::Match);
        // The hiders are added after the display is up, so the row has to be laid out again when
        // they arrive. The 0.25 s that follow leave room for that.
        addHiders(c.hiders);  // the level's hiders join within the first 0.1 s
        run(0.25f);
        for (int i = 0; i < row.childCount(); ++i) {
            platform::SceneObject& dot = row.child(i);
            EXPECT_EQ(dot.activeSelf(), i < c.hiders) << "dot " << i;
            // A hidden dot's marks are not seen, so nothing is asked of them.
            if (i >= c.hiders) continue;
            EXPECT_EQ(dot.getComponent<platform::Image>()->sprite, display().freeDotSprite) << "dot " << i;
            EXPECT_EQ(dot.child(0).activeSelf(), i >= c.firstMark) << "mark " << i;
            EXPECT_EQ(dot.find("timeUpGoal")->activeSelf(), i == c.timeUpGoal) << "time-up goal " << i;
            EXPECT_EQ(dot.find("allCaughtGoal")->activeSelf(), i == c.allCaught) << "all-caught goal " << i;
        }
        // The display paints the dots as the match manager counts.
        gm->countCapture();
        EXPECT_EQ(row.child(0).getComponent<platform::Image>()->sprite, display().caughtDotSprite);
    }
}

TEST_F(PlayGameTest, TheOutlineIconAndTheQuestionMarkFollowTheMatch) {
    build();
    platform::SceneObject& mark = game->createObject("questionMark");
    mark.setActive(false);
    display().questionMark = &mark;
    startHiderMatch();
    step();
    platform::Image& icon = *display().outlineToggleIcon;
    // If both sprites were the same, the icon checks below would pass whatever the icon showed.
    ASSERT_NE(display().outlinesOnSprite, display().outlinesOffSprite);
    EXPECT_EQ(icon.sprite, display().outlinesOnSprite);
    gm->toggleOutlines();
    EXPECT_EQ(icon.sprite, display().outlinesOffSprite);
    gm->resetOutlines();  // a level placed
    EXPECT_EQ(icon.sprite, display().outlinesOnSprite);

    gm->reportPursuitStarted();
    EXPECT_TRUE(mark.activeSelf());
    gm->reportPursuitEnded();
    EXPECT_FALSE(mark.activeSelf());
    gm->reportPursuitStarted();
    // The Match screen is already up, so showing it cannot be what hides the mark. The start of
    // the match has to clear a pursuit that was never reported as ended.
    gm->startMatch();
    EXPECT_FALSE(mark.activeSelf()) << "a new match starts without a pursuit";
}

TEST_F(PlayGameTest, BoostDoublesOnceRefusesASecondAndHalvesAtItsEnd) {
    build();
    startHiderMatch();
    step();

    // No video ready: refused at once, and game time runs on.
    boostButton().click();
    EXPECT_EQ(game->time().timeScale, 1);
    EXPECT_EQ(gm->moveSpeed(), 5);
    EXPECT_FALSE(gm->speedBoostActive());

    // The reward turns the boost on, not the press: the refused click above left the speed at 5.
    // The label starts at 00:09 because fractions are dropped here too.
    grantReward();
    EXPECT_EQ(gm->moveSpeed(), 10);
    EXPECT_TRUE(gm->speedBoostActive());
    EXPECT_EQ(display().boostTimeLabel->text, "00:09");
    EXPECT_EQ(count("REWARD_AD_SHOW_X2_SPEED"), 1);

    // A second press while it runs is ignored, and so is a second reward.
    boostButton().click();
    EXPECT_EQ(game->time().timeScale, 1);
    grantReward();
    EXPECT_EQ(gm->moveSpeed(), 10);
    EXPECT_EQ(count("REWARD_AD_SHOW_X2_SPEED"), 1);

    // The boost runs out after 79 frames, or 9.875 s. This run covers 78 of them and the next one
    // passes the end. Had the second reward added time, the boost would still be active then.
    run(9.75f);
    EXPECT_TRUE(gm->speedBoostActive());
    run(0.25f);
    EXPECT_FALSE(gm->speedBoostActive());
    EXPECT_EQ(gm->moveSpeed(), 5);
    EXPECT_EQ(display().boostTimeLabel->text, "");

    boostButton().click();
    grantReward();
    EXPECT_EQ(gm->moveSpeed(), 10) << "a new boost after the first ended";
}

TEST_F(PlayGameTest, TheHidingCountdownAndTheBoostLastAsLongAsTheTuningSays) {
    // Neither is its built-in 10 s: a countdown that does not read the tuning shows.
    build();
    // The values are tuned after build() but before the match starts. The second tuning inside
    // startHiderMatch() changes the number of spared hiders and leaves these two alone.
    testsupport::tune(*gm, [](MatchTuning& t) {
        t.hidingTime = 6.5f;
        t.speedUpTime = 4;
    });
    startHiderMatch();
    EXPECT_EQ(display().hidingCountdownLabel->text, "6");
    run(6.25f);
    EXPECT_FALSE(gm->seekersHunting()) << "a quarter second of hiding left";
    run(0.375f);
    EXPECT_TRUE(gm->seekersHunting());

    boostButton().click();
    grantReward();
    ASSERT_TRUE(gm->speedBoostActive());
    EXPECT_EQ(display().boostTimeLabel->text, "00:03");
    // 3.75 s is still inside the 4 s boost and 4.125 s is past it, whereas a fixed 10 s would
    // still be running at the second check.
    run(3.75f);
    EXPECT_TRUE(gm->speedBoostActive());
    run(0.375f);
    EXPECT_FALSE(gm->speedBoostActive());
}

TEST_F(PlayGameTest, BoostPausesTheGameWhileItsVideoPlays) {
    build(1.0f);
    startHiderMatch();
    run(1);  // a video has loaded
    const std::string before = display().hidingCountdownLabel->text;
    boostButton().click();
    EXPECT_EQ(game->time().timeScale, 0);
    step(4);
    EXPECT_EQ(display().hidingCountdownLabel->text, before) << "the countdown stands still during the video";
    // The reward and the return of game time are two separate events. The boost is granted when
    // the video ends, but the scale stays 0 until the video is closed, so the boost does not run
    // down behind it.
    run(1.5f);  // the video's reward comes at its end, on unscaled time
    EXPECT_EQ(gm->moveSpeed(), 10);
    EXPECT_EQ(game->time().timeScale, 0) << "the finished video is still on screen";
    ASSERT_TRUE(game->slot<platform::AdNetwork>().pressClose());
    step(2);
    EXPECT_EQ(game->time().timeScale, 1) << "time runs again once the video is closed";
    EXPECT_EQ(count("VIDEO_REWARD_AD"), 1);
    EXPECT_EQ(count("REWARD_AD_SHOW_X2_SPEED"), 1);
}

TEST_F(PlayGameTest, BoostCutOffByTheEndOfTheMatchLetsTheNextMatchBuyOne) {
    build();
    startHiderMatch();
    boostButton().click();
    grantReward();
    ASSERT_TRUE(gm->speedBoostActive());
    run(2);
    // Leaving the screen must end the boost and put the speed back to 5. If it stayed active, the
    // next match would begin at double speed and refuse a new boost, as a press during a running
    // one is ignored.
    panel->show(ScreenId::Lose);  // the screen hides with 8 s of boost left
    EXPECT_FALSE(gm->speedBoostActive());
    EXPECT_EQ(gm->moveSpeed(), 5);
    EXPECT_FALSE(display().onScreenControls->activeSelf());

    gm->startMatch();
    EXPECT_TRUE(display().onScreenControls->activeSelf());
    boostButton().click();
    grantReward();
    EXPECT_EQ(gm->moveSpeed(), 10);
}

TEST_F(PlayGameTest, ShowingTheDisplayLogsThePlayEventOfTheSide) {
    struct Case {
        bool seeker;
        int levelPlayer;
        const char* event;
    };
    // The event carries the level being played, which is levelsPassed plus one, padded to three
    // digits: 0 gives 001. Longer numbers are not cut: 1233 gives 1234.
    for (const Case c : {Case{true, 0, "PLAY_GRUBBLE_LEVEL_001"}, Case{false, 1233, "PLAY_WORKER_LEVEL_1234"}}) {
        game = std::make_unique<platform::Game>(MatchFixture::quiet());
        build();
        profile().levelsPassed = c.levelPlayer;
        gm->setPlayerSide(c.seeker ? PlayerSide::Seeker : PlayerSide::Hider);
        gm->startMatch();
        EXPECT_EQ(count(c.event), 1) << c.event;
        gm->startMatch();  // already shown: not shown again
        EXPECT_EQ(count(c.event), 1) << c.event;
    }
}

}  // namespace

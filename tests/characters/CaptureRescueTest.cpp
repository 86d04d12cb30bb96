// Capture by a seeker's cone, the match goal, the player's caught sequence, and freeing a
// caged hider by touch.

#include "CharacterFixture.h"

#include "platform/input/Input.h"
#include "services/Vibration.h"
#include "support/Tuning.h"

using platform::Vec3;

namespace {

// The tests cage hiders through seen(), which raises inCaptureCone just for one call of capture(),
// and then read the flags, layers and the match manager's counters. Capture and free() take effect
// within the call, so most checks need no frame in between; frames are run where walking, screens
// or touch are tested. Tests that loop over cases make a new Game for each one.
struct CaptureRescue : CharacterFixture {
    // Hider 0 becomes the player's because playerHides defaults to true, which leaves five AI
    // hiders at indices 1 to 5. That is enough to reach a goal of four without touching the
    // player.
    static Layout sixHiders() {
        Layout l;
        l.hiders = {{0, 0, 0}, {-10, 0, 6}, {-5, 0, 6}, {0, 0, 6}, {5, 0, 6}, {10, 0, 6}};
        return l;
    }
    // All three conditions are needed. A hider whose match has not started also has inMatch false,
    // so that flag alone does not tell a caged hider from a waiting one.
    static bool caught(const Character& h) {
        return !h.isFree && !h.inMatch && h.object().layer() == platform::layers::CaughtHider;
    }
};

TEST_F(CaptureRescue, CaptureCagesAnAiHiderOnTheSpot) {
    buildLevel();
    play();
    Character& h = *hiders[1];
    // The model is hidden first so that the visibleModel check below proves the capture shows it
    // again. Without this step the model could simply have been visible all along.
    h.hideModel();
    seen(h, *seekers[0]);
    EXPECT_TRUE(caught(h));
    EXPECT_TRUE(h.cage->activeSelf());
    EXPECT_FALSE(h.playerCage->activeSelf());
    EXPECT_TRUE(h.visibleModel->activeSelf()) << "the caught hider is shown";
    EXPECT_TRUE(h.activeAnimation->getBool("LoseAndDie"));
    EXPECT_EQ(gm->caughtCount(), 1);
    // The hider was already walking when it was caught, so two seconds of frames would carry it
    // off if the capture left its walk running.
    const Vec3 cagedAt = at(&h);
    run(2.0f);
    EXPECT_LT(flat(at(&h), cagedAt), 0.05f) << "stays in its cage";
}

// Each case trips exactly one guard and leaves the other conditions for a capture fulfilled, so a
// missing guard shows up in its own row.
TEST_F(CaptureRescue, CaptureGuardsLeaveEverythingAsItWas) {
    struct Case {
        const char* what;
        bool player;
        bool caughtBefore;
        bool invisible;
        bool inSight;
    };
    const Case cases[] = {
        {"not in a cone's sight", false, false, false, false},
        {"already caught", false, true, false, true},
        {"the invisible player", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // buildLevel() appends to hiders and seekers, so both must be emptied along with the old
        // game. Otherwise hiders[1] would still point at a character of the destroyed game.
        game = std::make_unique<platform::Game>(quiet());
        hiders.clear();
        seekers.clear();
        buildLevel();
        play();
        Character& h = c.player ? *player : *hiders[1];
        if (c.caughtBefore) seen(h, *seekers[0]);
        if (c.invisible) gm->startInvisibility();
        // The state is recorded after the case's own set-up. In the already caught case the count
        // is therefore 1 before the second capture and must stay 1, not return to 0.
        const int count = gm->caughtCount();
        const int layer = h.object().layer();
        const bool revival = h.isFree, inPlay = h.inMatch;
        // The flag is set by hand and capture() called directly, because seen() would force
        // inCaptureCone to true and the first case could not be tested.
        h.inCaptureCone = c.inSight;
        h.capture(seekers[0]);
        EXPECT_EQ(gm->caughtCount(), count);
        EXPECT_EQ(h.object().layer(), layer);
        EXPECT_EQ(h.isFree, revival);
        EXPECT_EQ(h.inMatch, inPlay);
        EXPECT_FALSE(gm->resultDecided());
    }
}

// With six hiders and hidersSpared at 2 the goal is 6 - 2 = 4, so the third capture must leave the
// match open and the fourth must end it.
TEST_F(CaptureRescue, TheGoalIsEveryHiderButOffsetWin) {
    buildLevel(sixHiders());
    play();
    testsupport::tune(*gm, [](MatchTuning& t) { t.hidersSpared = 2; });
    // The loop starts at 1 because hider 0 is the player's, and its capture ends the match
    // whatever the count is.
    for (int i = 1; i <= 3; ++i)
        seen(*hiders[static_cast<std::size_t>(i)], *seekers[0]);
    EXPECT_EQ(gm->caughtCount(), 3);
    EXPECT_FALSE(gm->resultDecided()) << "three of a goal of four";
    seen(*hiders[4], *seekers[0]);
    EXPECT_TRUE(gm->resultDecided());
    EXPECT_FALSE(gm->matchRunning());
    // The result is decided within the fourth capture, but the lose screen comes later, so the
    // test waits before it looks at the screen.
    run(4.1f);
    EXPECT_EQ(shownScreen(), ScreenId::Lose);
}

TEST_F(CaptureRescue, ThePlayersCaptureLosesAtOnceAndTheSeekerBites) {
    buildLevel();
    play();
    Character& seeker = *seekers[0];
    seeker.transform().setEulerAngles({0, 90, 0});  // looking away along +x
    // The animator is set by hand so that the "Bite" state read further down comes from the
    // seeker's own model.
    seeker.activeAnimation = seeker.seekerAnimation;
    // The bridge counter is cumulative, so the test compares it with a starting value instead of
    // expecting an absolute number.
    const int vibrations = Vibration::bridgeCalls(*game);

    seen(*player, seeker);
    EXPECT_TRUE(gm->resultDecided());
    EXPECT_TRUE(player->playerCage->activeSelf());
    EXPECT_FALSE(player->cage->activeSelf());
    EXPECT_EQ(player->object().layer(), platform::layers::CaughtHider);
    EXPECT_EQ(Vibration::bridgeCalls(*game), vibrations + 1);
    // The seeker at (0, 0, -10) turns to the player at the origin: it faces +z.
    EXPECT_LT(platform::math::angle(seeker.transform().forward(), {0, 0, 1}), 1.0f);

    run(0.6f);
    // The camera point is the one the level set-up handed to the look camera.
    ASSERT_TRUE(look->cameraPoint);
    // The expected direction is worked out from where the face and the camera point are now, after
    // the 0.6 s, so the check holds wherever the bite has moved the face.
    const Vec3 toFace = platform::math::normalize(seeker.seekerFace->position() - look->cameraPoint->position());
    EXPECT_LT(platform::math::angle(look->cameraPoint->forward(), toFace), 1.0f);
    EXPECT_EQ(seeker.activeAnimation->currentState(), "Bite");
    // Together with the 0.6 s above this makes 4.1 s since the capture, the same wait as in the
    // goal test.
    run(3.5f);
    EXPECT_EQ(shownScreen(), ScreenId::Lose);
}

TEST_F(CaptureRescue, CapturesPayAndVibrateOnlyForASeekerPlayer) {
    struct Case {
        bool playerIsSeeker;
        int vibrationSetting;
        int gold;
        int vibrations;
    };
    // 17 gold a capture, not the built-in 10: the pay comes from the tuning.
    const Case cases[] = {{true, 0, 17, 1}, {true, 1, 17, 0}, {false, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seeker player " << c.playerIsSeeker << ", settingRung "
                                        << c.vibrationSetting);
        game = std::make_unique<platform::Game>(quiet());
        hiders.clear();
        seekers.clear();
        Layout layout;
        layout.playerHides = !c.playerIsSeeker;
        buildLevel(layout);
        PlayerProfile::profile(*game).set(&PlayerProfile::Profile::vibrationOff, c.vibrationSetting);
        // Captures by a seeker player are paid from goldPerRescue too, the same field that pays a
        // hider player for a rescue.
        testsupport::tune(*gm, [](MatchTuning& t) { t.goldPerRescue = 17; });
        platform::Input& input = game->slot<platform::Input>();
        // Each case has a new game and so a new Input, which means the pad has to be connected
        // again for rumbleMs to be readable.
        const int pad = input.connectVirtualGamepad();
        play();
        const int vibrations = Vibration::bridgeCalls(*game);
        // When the player seeks, seekers[0] is the player's own character, so this one call covers
        // both sides. hiders[1] is an AI hider in either layout.
        seen(*hiders[1], *seekers[0]);
        EXPECT_EQ(gm->matchGold(), c.gold);
        EXPECT_EQ(Vibration::bridgeCalls(*game) - vibrations, c.vibrations);
        EXPECT_EQ(input.gamepad(pad)->rumbleMs, c.vibrations ? 55 : 0) << "a capture's pulse is 55 ms";
    }
}

// The rows vary who is caged, who touches and what stands in the way. Gold and the rescue count
// rise only when the player does the freeing; an AI rescue lowers the caught count and pays
// nothing.
TEST_F(CaptureRescue, RescueRules) {
    struct Case {
        const char* what;
        bool cageThePlayer;  // the player's hider is the caged one (an AI hider frees)
        bool playerFrees;
        bool inSight;
        bool captured;  // false: a hider still waiting, never caught
        bool freed;
        int gold;
        bool levelReplaced = false;  // a level load came between the capture and the touch
    };
    const Case cases[] = {
        {"an AI hider frees", false, false, false, true, true, 0},
        {"the player frees", false, true, false, true, true, 10},
        {"a cone sees the cage", false, true, true, true, false, 0},
        {"the player's hider stays caged", true, false, false, true, false, 0},
        {"a hider never caught has nothing to be freed from", false, true, false, false, false, 0},
        // The load zeroes the count while the old level's characters live to the frame's end.
        {"a caged hider of the level just replaced takes nothing off the new count", false, true, false, true, false, 0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game = std::make_unique<platform::Game>(quiet());
        hiders.clear();
        seekers.clear();
        // play() is not called here, so inMatch is false until a rescue sets it. The never caught
        // case relies on that when it expects the flag to stay false.
        buildLevel();
        testsupport::tune(*gm, [](MatchTuning& t) { t.goldPerRescue = 10; });
        Character& caged = c.cageThePlayer ? *player : *hiders[1];
        Character& rescuer = c.playerFrees ? *player : *hiders[2];
        if (c.captured) seen(caged, *seekers[0]);
        if (c.levelReplaced) {
            // The reset comes before the count is recorded, so count is 0 here. A rescue that
            // still went through would take it to -1.
            gm->resetForLevel();
        }
        const int count = gm->caughtCount();
        // This has to follow seen(), which leaves the flag false when it returns.
        caged.inCaptureCone = c.inSight;
        caged.free(&rescuer);
        EXPECT_EQ(gm->caughtCount(), c.freed ? count - 1 : count);
        EXPECT_EQ(gm->matchGold(), c.gold);
        EXPECT_EQ(gm->rescueCount(), c.gold > 0 ? 1 : 0);
        // A hider that was never caught still has isFree set, so comparing it with freed = false
        // below would fail for the wrong reason.
        if (!c.captured) {
            EXPECT_FALSE(caged.inMatch) << "not started before its match";
            continue;
        }
        EXPECT_EQ(caged.isFree, c.freed);
        EXPECT_EQ(caged.inMatch, c.freed);
        // The player's hider is left out because it is held by playerCage and not by cage.
        if (!c.cageThePlayer) {
            EXPECT_EQ(caged.cage->activeSelf(), !c.freed);
            EXPECT_EQ(caged.object().layer(), c.freed ? platform::layers::FreeHider : platform::layers::CaughtHider);
        }
    }
}

TEST_F(CaptureRescue, WalkingIntoACageFreesTheHiderWhichRunsToAPatrolPoint) {
    buildLevel();
    play();
    testsupport::tune(*gm, [](MatchTuning& t) { t.goldPerRescue = 13; });
    Character& h = *hiders[1];
    seen(h, *seekers[0]);
    run(0.1f);
    // An offset of 0.7 brings the player into contact with the cage without standing on the same
    // spot. The position holds because the player's navigation agent is off during a match.
    player->transform().setPosition(at(&h) + Vec3{0.7f, 0, 0});
    run(0.1f);
    EXPECT_TRUE(h.isFree);
    EXPECT_EQ(gm->caughtCount(), 0);
    EXPECT_EQ(gm->matchGold(), 13) << "the tuning's pay for a rescue";
    EXPECT_EQ(gm->rescueCount(), 1);
    EXPECT_TRUE(h.activeAnimation->getBool("Run"));
    EXPECT_FALSE(h.activeAnimation->getBool("LoseAndDie"));
    bool onAPoint = false;
    // The patrol point is drawn at random, so the test accepts a destination that matches any of
    // them. Height is ignored in the comparison.
    for (int i = 0; i < level->patrolPointRoot->childCount(); ++i)
        onAPoint = onAPoint ||
                   flat(h.navAgent->destination(), level->patrolPointRoot->child(i).transform().position()) < 0.05f;
    EXPECT_TRUE(onAPoint);
}

}  // namespace

namespace {

TEST_F(CaptureRescue, CaptureAndRescueAreHeardOnlyWithSoundOn) {
    for (int soundOff : {0, 1}) {
        SCOPED_TRACE(soundOff ? "sound off" : "sound on");
        game = std::make_unique<platform::Game>(quiet());
        hiders.clear();
        seekers.clear();
        buildLevel();
        PlayerProfile::profile(*game).set(&PlayerProfile::Profile::soundOff, soundOff);
        play();
        Character& h = *hiders[1];
        // Capture and rescue share this one source and swap its clip, which is why the clip is
        // checked as well as whether it plays.
        platform::AudioSource& voice = *h.captureRescueAudio;
        seen(h, *seekers[0]);
        EXPECT_EQ(voice.isPlaying(), soundOff == 0) << "the capture";
        if (soundOff == 0) {
            EXPECT_EQ(voice.clip, sounds->captureClip);
        }
        // The capture sound is stopped so that it cannot still be playing later and pass for the
        // rescue sound.
        voice.stop();
        run(0.1f);
        player->transform().setPosition(at(&h) + Vec3{0.7f, 0, 0});  // the player walks into the cage
        run(0.1f);
        ASSERT_TRUE(h.isFree);
        EXPECT_EQ(voice.isPlaying(), soundOff == 0) << "the rescue";
        if (soundOff == 0) {
            EXPECT_EQ(voice.clip, sounds->rescueClip);
        }
    }
}

}  // namespace

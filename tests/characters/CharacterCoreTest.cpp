// The character core: registration, skins and layers, the match start and end, the timed
// target choice and the patrol point draw.

#include "CharacterFixture.h"

#include "platform/tween/TweenManager.h"

using platform::Vec3;

namespace {

// Adds nothing to the fixture and just gives these tests their own suite. Many of them set
// positions, flags or agent destinations by hand and then call one step of the behaviour directly,
// so that random draws and timed choices can be checked without waiting for them to come up in
// play.
struct CharacterCore : CharacterFixture {};

TEST_F(CharacterCore, EveryHiderWearsTheHiderSkinAndOnlyTheBlueSeekerTheSeekerSkin) {
    Layout layout;
    layout.seekers = {{0, 0, -10}, {6, 0, -10}};
    // Both indices differ from 0, the layout's default, and from each other, so a character left
    // in the default skin or given the other side's index fails.
    layout.hiderSkin = 3;
    layout.seekerSkin = 2;
    buildLevel(layout);
    Character& blue = *seekers[0];
    Character& pink = *seekers[1];
    // The pink seeker's own look is read from a fresh template, which no catalogue skin has
    // touched, and is later compared by colour.
    const auto pinkOwn = app::prefabs::seeker(*game, false)->getComponent<Character>()->seekerBody->material;

    // The characters have registered with the manager by the end of the single frame that
    // buildLevel() steps.
    ASSERT_EQ(gm->hiders().size(), 3u);
    ASSERT_EQ(gm->seekers().size(), 2u);
    for (Character* h : hiders) {
        SCOPED_TRACE(h->isPlayer ? "player's hider" : "AI hider");
        EXPECT_EQ(h->hiderBody->material, shop->hiderSkins[3].bodyMaterial);
        EXPECT_EQ(h->hiderBody->mesh, shop->hiderSkins[3].bodyMesh);
    }
    EXPECT_EQ(blue.seekerBody->material, shop->seekerSkins[2].bodyMaterial);
    EXPECT_NE(pink.seekerBody->material, shop->seekerSkins[2].bodyMaterial);
    EXPECT_EQ(pink.seekerBody->material->color, pinkOwn->color);
}

TEST_F(CharacterCore, AiHidersMoveToTheFreeLayerThePlayersHiderDoesNot) {
    buildLevel();
    EXPECT_EQ(player->object().layer(), platform::layers::Player);
    for (std::size_t i = 1; i < hiders.size(); ++i)
        EXPECT_EQ(hiders[i]->object().layer(), platform::layers::FreeHider);
    EXPECT_EQ(seekers[0]->object().layer(), platform::layers::Seeker);
    // isFree is already true before any match has started, while inMatch is not, so the two flags
    // must not be treated as one.
    EXPECT_TRUE(hiders[1]->isFree);
    EXPECT_FLOAT_EQ(seekers[0]->pursuitRadius, gm->tuning().pursuitRadius);
}

TEST_F(CharacterCore, MatchStartGivesThePlayerTheCameraAndSendsAiHidersWalking) {
    buildLevel();
    platform::SceneObject& rig = game->createObject("rig");
    auto& overview = game->createObject("cameraExtra1", &rig).addComponent<platform::VirtualCamera>();
    auto& firstPerson = game->createObject("cameraExtra2", &rig).addComponent<platform::VirtualCamera>();
    // buildLevel() leaves both cameras unset, so they have to be attached before play(), in which
    // the match start switches between them.
    level->overviewCamera = &overview;
    level->followCamera = &firstPerson;
    play();

    EXPECT_EQ(gm->playerCharacter(), player);
    // The player's character is not steered by navigation during a match, so its agent must be
    // off.
    EXPECT_FALSE(player->navAgent->enabled());
    EXPECT_FALSE(overview.object().activeSelf());
    EXPECT_EQ(firstPerson.follow.get(), player->firstPersonCameraPose.get());
    for (std::size_t i = 1; i < hiders.size(); ++i) {
        // Within the 0.2 s of play() every AI hider must have chosen a target, be running and have
        // a destination set on its agent.
        EXPECT_TRUE(hiders[i]->isRunning);
        EXPECT_TRUE(hiders[i]->walkPending);
        EXPECT_TRUE(hiders[i]->navAgent->hasDestination());
    }
    EXPECT_FALSE(seekers[0]->isRunning);  // a seeker waits for the hunt
}

TEST_F(CharacterCore, AiHiderPausesThreeSecondsAtEachPatrolPoint) {
    Layout layout;
    // The hider starts at (-11, -11), about 1.4 from the only patrol point at (-12, -12), so it
    // arrives soon and the draw has no other choice.
    layout.hiders = {{0, 0, 0}, {-11, 0, -11}};
    layout.patrolPoints = {{-12, 0, -12}};
    buildLevel(layout);
    play();
    Character& h = *hiders[1];
    // The loop ends at the arrival, when isRunning falls. The limit of 180 frames turns a hider
    // that never arrives into a failure instead of an endless loop.
    for (int i = 0; i < 180 && h.isRunning; ++i)
        game->step(kDt);
    ASSERT_FALSE(h.isRunning) << "never arrived";
    EXPECT_LT(flat(at(&h), {-12, 0, -12}), 0.4f);
    const double arrived = game->time().time;
    // walkPending rising again marks the end of the pause, even though the next walk can only lead
    // to the same point. The 5 s limit guards against a hider that never sets off.
    while (!h.walkPending && game->time().time - arrived < 5)
        game->step(kDt);
    // Both moments are seen only at whole frames, so the measured pause may be off by a frame at
    // either end.
    EXPECT_NEAR(game->time().time - arrived, 3.0, 2 * kDt) << "the game's 3 s pause";
}

TEST_F(CharacterCore, AfterEndGameAiCharactersStandIdleAndPursuitCallsStop) {
    buildLevel();
    play();
    hunt();
    Character& seeker = *seekers[0];
    // The wider radius replaces the tuned one. The player stands at the origin, 10 from the
    // seeker's start, so the pursuit cannot lapse for distance during the test.
    seeker.pursuitRadius = 30;  // the player stays within reach
    seeker.order(3);            // a pursuit: the turn, then the 0.1 s calls
    run(1.3f);
    // Without a running pursuit the later check that pursuitStep has stopped would pass for no
    // reason, so the test ends here if it never began.
    ASSERT_TRUE(seeker.isInvoking("pursuitStep"));

    gm->decide(false);
    // Hider positions keep the index of hiders, and the seeker's is added last, so it is read with
    // back().
    std::vector<Vec3> standing;
    for (Character* c : hiders)
        standing.push_back(at(c));
    standing.push_back(at(&seeker));
    run(2.0f);

    EXPECT_FALSE(seeker.isInvoking("pursuitStep"));
    // The player's hider at index 0 is left out; the rule tested here is for AI characters.
    for (std::size_t i = 1; i < hiders.size(); ++i) {
        EXPECT_LT(flat(at(hiders[i]), standing[i]), 0.05f);
        EXPECT_FALSE(hiders[i]->isRunning);
        EXPECT_FALSE(hiders[i]->activeAnimation->getBool("Run"));
        EXPECT_FALSE(hiders[i]->inMatch);
    }
    EXPECT_LT(flat(at(&seeker), standing.back()), 0.05f);
    EXPECT_FALSE(seeker.isRunning);
}

TEST_F(CharacterCore, EndGameDuringATurnStartsNoWalkAndNoPursuit) {
    buildLevel();
    play();
    hunt();
    Character& seeker = *seekers[0];
    seeker.order(3);
    // The previous test needs 1.3 s for the same order to reach its pursuit calls, so at 0.3 s the
    // match ends in the middle of the turn.
    run(0.3f);  // still turning
    gm->decide(true);
    // The total of 1.8 s is longer than a pursuit needs to begin, so a turn that carried on
    // regardless would have been noticed.
    run(1.5f);
    EXPECT_FALSE(seeker.isInvoking("pursuitStep"));
    EXPECT_FALSE(seeker.walkPending);
    EXPECT_FALSE(game->slot<platform::TweenManager>().isTweening(seeker.object()));
}

TEST_F(CharacterCore, SelectTargetAfterLeavingPlayDoesNothing) {
    buildLevel();
    play();
    Character& h = *hiders[1];
    // The flag is cleared and the idle animation set so that any new walk shows as a change.
    h.walkPending = false;
    const Vec3 destination = h.navAgent->destination();
    h.playAnimation(CharacterAnimation::Idle);
    h.startRoutine(h.chooseDestination(0));
    // The hider leaves the match after the routine has been started but before the next frame, so
    // the routine must not act on the state it had at its start.
    h.inMatch = false;
    game->step(kDt);
    EXPECT_FALSE(h.walkPending);
    EXPECT_FALSE(h.isRunning);
    EXPECT_EQ(h.navAgent->destination(), destination);
}

// A character celebrates when its own side wins. With a seeker player, for example, a win by the
// player gives an AI hider "LoseAndDie" and an AI seeker "Win".
TEST_F(CharacterCore, WinAndLoseTriggersFollowTheSides) {
    struct Case {
        bool playerIsGrubble;
        int character;  // 0 the player's, 1 an AI hider, 2 an AI seeker
        const char* onWin;
    };
    const Case cases[] = {
        {false, 0, "Win"}, {false, 1, "Win"},       {false, 2, "LoseAndDie"},
        {true, 0, "Win"},  {true, 1, "LoseAndDie"}, {true, 2, "Win"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seeker player " << c.playerIsGrubble << ", character " << c.character);
        game = std::make_unique<platform::Game>(quiet());
        hiders.clear();
        seekers.clear();
        Layout layout;
        layout.playerHides = !c.playerIsGrubble;
        // Two seekers are needed because seekers[0] is the player's when the player seeks;
        // seekers[1] is an AI seeker in both layouts.
        layout.seekers = {{0, 0, -10}, {6, 0, -10}};
        buildLevel(layout);
        Character* who = c.character == 0 ? player : c.character == 1 ? hiders[1] : seekers[1];
        // No match is started here, so the animator is chosen by hand to match the character's
        // side.
        who->activeAnimation = who->isSeeker ? who->seekerAnimation : who->hiderAnimation;
        const std::string onLose = std::string(c.onWin) == "Win" ? "LoseAndDie" : "Win";
        who->onPlayerWon();
        EXPECT_TRUE(who->activeAnimation->getTrigger(c.onWin));
        who->activeAnimation->resetTrigger(c.onWin);
        who->onPlayerLost();
        EXPECT_TRUE(who->activeAnimation->getTrigger(onLose));
    }
}

TEST_F(CharacterCore, OutlinesFollowTheToggle) {
    buildLevel();
    ASSERT_TRUE(hiders[1]->hiderOutline->enabled());
    // The call takes no argument and flips the current state for hiders and seekers alike, so a
    // second call must bring both back.
    gm->toggleOutlines();
    EXPECT_FALSE(hiders[1]->hiderOutline->enabled());
    EXPECT_FALSE(seekers[0]->seekerOutline->enabled());
    gm->toggleOutlines();
    EXPECT_TRUE(hiders[1]->hiderOutline->enabled());
    EXPECT_TRUE(seekers[0]->seekerOutline->enabled());
}

// A point that every seeker is already heading to is drawn again, so the seekers spread out. With
// a single point no other draw is possible, and the method must give up and return that point
// instead of looping.
TEST_F(CharacterCore, SeekerPatrolDrawAvoidsThePointEverySeekerHeadsToAndNeverHangs) {
    struct Case {
        const char* what;
        std::vector<Vec3> points;
        int seekerCount;
        Vec3 everyoneHeadsTo;
        std::vector<Vec3> allowed;
    };
    const Vec3 a{-12, 0, -12}, b{12, 0, -12};
    const Case cases[] = {
        {"two seekers both heading to a", {a, b}, 2, a, {b}},
        {"one seeker heading to a", {a, b}, 1, a, {b}},
        {"one point, already everyone's: the draw gives up", {a}, 2, a, {a}},
        {"one point, one seeker", {a}, 1, a, {a}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game = std::make_unique<platform::Game>(quiet());
        hiders.clear();
        seekers.clear();
        Layout layout;
        layout.patrolPoints = c.points;
        layout.seekers.assign(static_cast<std::size_t>(c.seekerCount), Vec3{0, 0, -10});
        // All seekers are given the same position first, so the last is moved 3 along x to keep
        // two seekers from standing in one spot.
        layout.seekers.back().x += 3;
        buildLevel(layout);
        play();
        // These destinations replace those that play() may have set, so the draw meets exactly the
        // situation of the case.
        for (Character* s : seekers)
            s->navAgent->setDestination(c.everyoneHeadsTo);
        // The draw is random, so one good result proves little. With two points, a draw that
        // ignored the rule would almost surely pick the wrong one within 50 tries.
        for (int draw = 0; draw < 50; ++draw) {
            const Vec3 p = seekers[0]->randomPatrolPoint();
            bool ok = false;
            for (Vec3 allowed : c.allowed)
                ok = ok || flat(p, allowed) < 0.01f;
            ASSERT_TRUE(ok) << "drew " << p.x << ", " << p.z;
        }
    }
}

// A hider that sees a seeker runs for a point away from it, and lets a walk that already
// leads away go on; with every point towards the seeker it takes the one most nearly away.
TEST_F(CharacterCore, AFleeingHiderRunsForAPointAwayFromTheSeeker) {
    struct Case {
        const char* what;
        Vec3 threat;
        std::vector<Vec3> points;
        std::vector<Vec3> allowed;
    };
    const Vec3 n{0, 0, 10}, s{0, 0, -10}, e{10, 0, 0}, w{-10, 0, 0}, ne{7, 0, 7}, sw{-7, 0, -7};
    // Allowed points have a negative dot product with the threat, seen from the origin. For a
    // threat at (0, 0, 3), s gives -30 and sw -21, while e and w give 0 and are not accepted. In
    // the cornered row all are positive, but (-10, 0, 1) lies about 84 degrees off the threat
    // against 45 for ne and 0 for n, so it wins.
    const Case cases[] = {
        {"seeker to the north", {0, 0, 3}, {n, s, e, w, ne, sw}, {s, sw}},
        {"seeker to the east", {3, 0, 0}, {n, s, e, w, ne, sw}, {w, sw}},
        {"seeker to the south-west", {-2, 0, -2}, {n, s, e, w, ne, sw}, {n, e, ne}},
        {"cornered: every point lies its way", {0, 0, 3}, {n, ne, {-10, 0, 1}}, {{-10, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game = std::make_unique<platform::Game>(quiet());
        hiders.clear();
        seekers.clear();
        Layout layout;
        layout.hiders = {{-15, 0, 15}, {0, 0, 0}};
        // The real seeker stands far off in a corner. The threat is only a position handed to
        // fleeFrom(), with no seeker there.
        layout.seekers = {{15, 0, -15}};
        layout.patrolPoints = c.points;
        buildLevel(layout);
        play();
        Character& h = *hiders[1];
        h.navAgent->setEnabled(false);  // draws from the middle of the points
        h.transform().setPosition({0, 0, 0});
        for (int draw = 0; draw < 30; ++draw) {
            // fleeFrom() returns false while a walk that leads away is pending, so the flag is
            // cleared before each draw to keep one draw from blocking the next.
            h.walkPending = false;  // standing at a point
            // fleeFrom() has to come first. randomPatrolPoint() takes no argument, so it depends
            // on the threat that this call leaves behind in the hider.
            ASSERT_TRUE(h.fleeFrom(c.threat));
            const Vec3 p = h.randomPatrolPoint();
            bool ok = false;
            for (Vec3 allowed : c.allowed)
                ok = ok || flat(p, allowed) < 0.01f;
            ASSERT_TRUE(ok) << "ran for " << p.x << ", " << p.z;
        }
        const Vec3 here = at(&h);
        h.walkPending = true;
        // This mirrors the threat through the hider's position: from the origin, a threat at (0,
        // 0, 3) gives a target of (0, 0, -3), straight away from it.
        h.walkTarget = here - (c.threat - here);
        EXPECT_FALSE(h.fleeFrom(c.threat)) << "a walk leading away is kept";
        h.walkTarget = c.threat;
        EXPECT_TRUE(h.fleeFrom(c.threat)) << "a walk towards the seeker is changed";
    }
}

// The layout has four points by default, so they are cleared here. No match is started, which
// keeps the characters still and allows an exact comparison with their positions.
TEST_F(CharacterCore, RandomNavWithoutPatrolPointsStaysWhereItIs) {
    Layout layout;
    layout.patrolPoints.clear();
    buildLevel(layout);
    EXPECT_EQ(hiders[1]->randomPatrolPoint(), at(hiders[1]));
    EXPECT_EQ(seekers[0]->randomPatrolPoint(), at(seekers[0]));
}

}  // namespace

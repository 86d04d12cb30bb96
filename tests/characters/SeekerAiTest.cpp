// The AI seeker: what it decides from the hiders near it, turn-and-go, the walk to where the
// player stood still, and the pursuit of the player with its three ends.

#include "CharacterFixture.h"

#include <functional>

#include "platform/tween/TweenManager.h"

using platform::Vec3;

namespace {

struct SeekerAi : CharacterFixture {
    /// Only the seeker is started: the hiders stand where they were placed.
    Character& startSeekerOnly() {
        Character& s = *seekers[0];
        s.joinMatch();
        gm->startHunt();
        return s;
    }
    bool isPatrolPoint(Vec3 p) const {
        for (int i = 0; i < level->patrolPointRoot->childCount(); ++i)
            if (flat(p, level->patrolPointRoot->child(i).transform().position()) < 0.05f) return true;
        return false;
    }
    /// Starts a pursuit and lets its turn finish.
    Character& pursue() {
        play();
        hunt();
        Character& s = *seekers[0];
        s.order(3);
        run(Character::kTurnTime + 0.1f);
        return s;
    }
    /// The level's navmesh made a corridor along z, too narrow for a seeker to pass a cage.
    bool buildCorridor() {
        platform::NavBuildInput corridor;
        platform::NavBox floor;
        floor.center = {0, -0.25f, 0};
        floor.size = {40, 0.5f, 40};
        corridor.boxes.push_back(floor);
        for (float side : {-1.0f, 1.0f}) {
            platform::NavBox wall;
            wall.center = {side * 2.2f, 1, 0};
            wall.size = {2, 2, 40};
            wall.surface = platform::NavSurface::Obstacle;
            corridor.boxes.push_back(wall);
        }
        return game->slot<platform::NavigationWorld>().build(corridor).ok;
    }
    bool pursuing(const Character& s) const {
        return s.isPursuing || s.isInvoking("pursuitStep") || questionMark->activeSelf();
    }
};

TEST_F(SeekerAi, StandsStillUntilTheHuntStarts) {
    Layout layout;
    layout.hiders = {{0, 0, 0}, {1.5f, 0, -10}};
    buildLevel(layout);
    play();
    Character& s = *seekers[0];
    const Vec3 from = at(&s);
    const platform::Quat facing = s.transform().rotation();
    run(1.5f);
    EXPECT_EQ(at(&s), from);
    EXPECT_EQ(s.transform().rotation(), facing);
    EXPECT_FALSE(s.patrolling);
    EXPECT_FALSE(s.chasingNearbyHiders);
}

TEST_F(SeekerAi, DecidesFromTheHidersNearIt) {
    struct Case {
        const char* what;
        std::vector<Vec3> hiders;  // the first is the player's, never searched for
        bool oneRuns;
        bool patrols;  // patrolling
        bool goesForAHider;
    };
    const Case cases[] = {
        {"nobody near", {{0, 0, 0}, {10, 0, 10}}, false, true, false},
        {"only standing hiders near", {{0, 0, 0}, {1.5f, 0, -10}, {-1.5f, 0, -10}}, false, false, false},
        {"a running hider near", {{0, 0, 0}, {1.5f, 0, -10}, {-1.5f, 0, -10}}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game = std::make_unique<platform::Game>(quiet());
        hiders.clear();
        seekers.clear();
        Layout layout;
        layout.hiders = c.hiders;
        buildLevel(layout);
        if (c.oneRuns) hiders[1]->isRunning = true;
        Character& s = startSeekerOnly();
        game->step(kDt);
        EXPECT_EQ(s.patrolling, c.patrols);
        EXPECT_EQ(s.chasingNearbyHiders, !c.patrols);
        if (c.goesForAHider) {
            bool onAHider = false;
            for (Character* h : hiders)
                onAHider = onAHider || flat(s.seekerGoal, at(h)) < 0.01f;
            EXPECT_TRUE(onAHider);
        } else {
            EXPECT_TRUE(isPatrolPoint(s.seekerGoal));
        }
        // Turn-and-go: it stands and turns for 1 s to face the point, then walks there running.
        EXPECT_FALSE(s.isRunning);
        const Vec3 standing = at(&s);
        const Vec3 way = s.seekerGoal - standing;
        const double decided = game->time().time;
        while (game->slot<platform::TweenManager>().isTweening(s.object()))
            game->step(kDt);
        EXPECT_NEAR(game->time().time - decided, 1.0, 2 * kDt) << "the game's 1 s turn";
        EXPECT_LT(flat(at(&s), standing), 0.05f) << "stood while it turned";
        EXPECT_LT(platform::math::angle(s.transform().forward(), {way.x, 0, way.z}), 1.0f);
        run(0.1f);
        EXPECT_TRUE(s.isRunning);
        EXPECT_TRUE(s.walkPending);
        EXPECT_LT(flat(s.navAgent->destination(), s.seekerGoal), 0.05f);
    }
}

TEST_F(SeekerAi, GoesToWhereThePlayerStoodStillOnce) {
    buildLevel();
    play();
    hunt();
    Character& s = *seekers[0];
    s.order(2);
    EXPECT_TRUE(s.goingToPlayer);
    EXPECT_EQ(s.seekerGoal, at(player));
    run(Character::kTurnTime + 0.1f);
    EXPECT_LT(flat(s.navAgent->destination(), at(player)), 0.05f);
    for (int i = 0; i < 600 && s.goingToPlayer; ++i)
        game->step(kDt);
    EXPECT_FALSE(s.goingToPlayer) << "arrival ends the walk";
}

TEST_F(SeekerAi, PursuitEndsOutOfReachWhenInvisibleOrAtItsTimeLimit) {
    struct Case {
        const char* what;
        std::function<void(CharacterFixture&)> act;
        float endsWithin;  // seconds after the act [s]
    };
    const Case cases[] = {
        {"the player gets out of reach",
         [](CharacterFixture& f) {
             f.player->transform().setPosition({15, 0, 15});
         },
         0.1f + 2 * kDt},
        {"the player turns invisible", [](CharacterFixture& f) { f.gm->startInvisibility(); }, 0.1f + 2 * kDt},
        {"the time runs out", [](CharacterFixture&) {}, 2.0f + 2 * kDt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game = std::make_unique<platform::Game>(quiet());
        hiders.clear();
        seekers.clear();
        Layout layout;
        layout.seekers = {{0, 0, -5}};
        buildLevel(layout);
        seekers[0]->pursuitDuration = 2.0f;
        Character& s = pursue();
        ASSERT_TRUE(s.isPursuing);
        ASSERT_TRUE(questionMark->activeSelf());
        ASSERT_TRUE(s.isInvoking("pursuitStep"));
        c.act(*this);
        const double from = game->time().time;
        while (s.isPursuing && game->time().time - from < 3)
            game->step(kDt);
        EXPECT_FALSE(pursuing(s));
        EXPECT_LE(game->time().time - from, c.endsWithin);
        EXPECT_GE(game->time().time - from, c.endsWithin - 0.15f);
    }
}

TEST_F(SeekerAi, APursuingSeekerReAimsAtThePlayerAsThePlayerMoves) {
    Layout layout;
    layout.seekers = {{0, 0, -5}};
    buildLevel(layout);
    seekers[0]->pursuitDuration = 30;
    Character& s = pursue();
    ASSERT_TRUE(s.isPursuing);
    const float reach = s.pursuitRadius;
    // Each move is met within the tenth of a second between two re-aims, never later.
    for (Vec3 to : {Vec3{2, 0, -2}, Vec3{-2, 0, -1}, Vec3{1, 0, 1}}) {
        SCOPED_TRACE(to.x);
        player->transform().setPosition(to);
        run(0.1f + 2 * kDt);
        EXPECT_TRUE(s.isPursuing);
        EXPECT_LT(flat(s.navAgent->destination(), to), 0.05f) << "the destination follows the player";
        EXPECT_LT(flat(s.seekerGoal, to), 0.05f);
    }
    // Within the pursuit radius the pursuit goes on; a little outside it, it ends.
    player->transform().setPosition(at(&s) + Vec3{reach * 0.8f, 0, 0});
    run(0.3f);
    EXPECT_TRUE(s.isPursuing) << "still within " << reach;
    player->transform().setPosition(at(&s) + Vec3{reach * 1.3f, 0, 0});
    run(0.3f);
    EXPECT_FALSE(s.isPursuing) << "out of " << reach;
}

TEST_F(SeekerAi, ModeThreeTwiceStartsAndStopsAPursuitForGood) {
    Layout layout;
    layout.seekers = {{0, 0, -5}};  // the player stays within reach
    buildLevel(layout);
    play();
    hunt();
    Character& s = *seekers[0];
    s.order(3);
    EXPECT_TRUE(s.isPursuing);
    EXPECT_TRUE(questionMark->activeSelf());
    s.order(3);
    EXPECT_FALSE(s.isPursuing);
    EXPECT_FALSE(questionMark->activeSelf());
    // The turn of the called-off pursuit completes; nothing of the pursuit may start then.
    for (int frame = 0; frame < 120; ++frame) {
        game->step(kDt);
        ASSERT_FALSE(pursuing(s)) << "frame " << frame;
    }
}

TEST_F(SeekerAi, AnyModeOutOfPlayChangesNothing) {
    buildLevel();
    Character& s = *seekers[0];
    s.seekerGoal = {1, 2, 3};
    for (int mode = 0; mode < 5; ++mode) {
        SCOPED_TRACE(mode);
        s.order(mode);
        EXPECT_EQ(s.seekerGoal, (Vec3{1, 2, 3}));
        EXPECT_FALSE(s.isPursuing);
        EXPECT_FALSE(s.goingToPlayer);
        EXPECT_FALSE(game->slot<platform::TweenManager>().isTweening(s.object()));
    }
}

// A seeker in a corridor that a caged hider closes: the walls leave no way past the cage.
// Most patrol points lie beyond it; after its walk there is held once, the seeker must take
// the open way instead of pushing at the cage walk after walk.
TEST_F(SeekerAi, HeldByACageItTakesAnotherWay) {
    Layout layout;
    layout.hiders = {{15, 0, -15}, {0, 0, 4}};
    layout.seekers = {{0, 0, 0}};
    layout.patrolPoints = {{0, 0, 12}, {0, 0, 13}, {0, 0, 14}, {0, 0, 11}, {0, 0, -12}};
    buildLevel(layout);
    ASSERT_TRUE(buildCorridor());
    play();
    Character& caged = *hiders[1];
    seen(caged, *seekers[0]);
    ASSERT_TRUE(caged.navAgent->warp({0, 0, 4}));
    hunt();
    run(40);

    ASSERT_FALSE(caged.isFree);
    EXPECT_LT(game->slot<StuckProbe::Record>().longest, 2.5) << "the seeker stood at the cage walk after walk";
}

// The same corridor with a cage on either side of the seeker, as when it catches one hider in
// front of it and turns to catch one behind: no way is open, so it squeezes past a cage.
TEST_F(SeekerAi, BoxedInBetweenTwoCagesItSqueezesOut) {
    Layout layout;
    layout.hiders = {{15, 0, -15}, {0, 0, 1.2f}, {0, 0, -1.2f}};
    layout.seekers = {{0, 0, 0}};
    layout.patrolPoints = {{0, 0, 12}, {0, 0, -12}};
    buildLevel(layout);
    ASSERT_TRUE(buildCorridor());
    play();
    for (Character* caged : {hiders[1], hiders[2]}) {
        seen(*caged, *seekers[0]);
        ASSERT_TRUE(caged->navAgent->warp(at(caged)));
    }
    hunt();
    const Vec3 from = at(seekers[0]);
    const double start = game->time().time;
    while (flat(at(seekers[0]), from) < 2.5f && game->time().time - start < 15)
        game->step(kDt);

    // Turns between its walks included: a second turn, and a third walk gets out.
    EXPECT_LT(game->time().time - start, 7.0) << "boxed in for good";
    EXPECT_LT(game->slot<StuckProbe::Record>().longest, 3.0);
    // Past the cages, not through a rescue: both hiders are still caught.
    EXPECT_FALSE(hiders[1]->isFree);
    EXPECT_FALSE(hiders[2]->isFree);
}

}  // namespace

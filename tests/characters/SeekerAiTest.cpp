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
        s.PlayGame();
        gm->grubblePlay = true;
        return s;
    }
    bool isPatrolPoint(Vec3 p) const {
        for (int i = 0; i < level->pointAi->childCount(); ++i)
            if (flat(p, level->pointAi->child(i).transform().position()) < 0.05f) return true;
        return false;
    }
    /// Starts a pursuit and lets its turn finish.
    Character& pursue() {
        play();
        hunt();
        Character& s = *seekers[0];
        s.AiGrubble(3);
        run(Character::kTurnTime + 0.1f);
        return s;
    }
    bool pursuing(const Character& s) const {
        return s.isFollowPlayer || s.isInvoking("GrubbleFollowPlayer") || questionMask->activeSelf();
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
    EXPECT_FALSE(s.isMoveTarget);
    EXPECT_FALSE(s.isFollowCharacterInRada);
}

TEST_F(SeekerAi, DecidesFromTheHidersNearIt) {
    struct Case {
        const char* what;
        std::vector<Vec3> hiders;  // the first is the player's, never searched for
        bool oneRuns;
        bool patrols;  // isMoveTarget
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
        if (c.oneRuns) hiders[1]->isRun = true;
        Character& s = startSeekerOnly();
        game->step(kDt);
        EXPECT_EQ(s.isMoveTarget, c.patrols);
        EXPECT_EQ(s.isFollowCharacterInRada, !c.patrols);
        if (c.goesForAHider) {
            bool onAHider = false;
            for (Character* h : hiders)
                onAHider = onAHider || flat(s.targetAiGrubble, at(h)) < 0.01f;
            EXPECT_TRUE(onAHider);
        } else {
            EXPECT_TRUE(isPatrolPoint(s.targetAiGrubble));
        }
        // Turn-and-go: it stands and turns for 1 s to face the point, then walks there running.
        EXPECT_FALSE(s.isRun);
        const Vec3 standing = at(&s);
        const Vec3 way = s.targetAiGrubble - standing;
        const double decided = game->time().time;
        while (game->slot<platform::TweenManager>().isTweening(s.object()))
            game->step(kDt);
        EXPECT_NEAR(game->time().time - decided, Character::kTurnTime, 2 * kDt);
        EXPECT_LT(flat(at(&s), standing), 0.05f) << "stood while it turned";
        EXPECT_LT(platform::math::angle(s.transform().forward(), {way.x, 0, way.z}), 1.0f);
        run(0.1f);
        EXPECT_TRUE(s.isRun);
        EXPECT_TRUE(s.isSetDestinationAi);
        EXPECT_LT(flat(s._navMeshAgent->destination(), s.targetAiGrubble), 0.05f);
    }
}

TEST_F(SeekerAi, GoesToWhereThePlayerStoodStillOnce) {
    buildLevel();
    play();
    hunt();
    Character& s = *seekers[0];
    s.AiGrubble(2);
    EXPECT_TRUE(s.isMovingPlayer);
    EXPECT_EQ(s.targetAiGrubble, at(player));
    run(Character::kTurnTime + 0.1f);
    EXPECT_LT(flat(s._navMeshAgent->destination(), at(player)), 0.05f);
    for (int i = 0; i < 600 && s.isMovingPlayer; ++i)
        game->step(kDt);
    EXPECT_FALSE(s.isMovingPlayer) << "arrival ends the walk";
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
        {"the player turns invisible", [](CharacterFixture& f) { f.gm->isPlayerInvisible = true; }, 0.1f + 2 * kDt},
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
        seekers[0]->timeGrubbleFollowPlayer = 2.0f;
        Character& s = pursue();
        ASSERT_TRUE(s.isFollowPlayer);
        ASSERT_TRUE(questionMask->activeSelf());
        ASSERT_TRUE(s.isInvoking("GrubbleFollowPlayer"));
        c.act(*this);
        const double from = game->time().time;
        while (s.isFollowPlayer && game->time().time - from < 3)
            game->step(kDt);
        EXPECT_FALSE(pursuing(s));
        EXPECT_LE(game->time().time - from, c.endsWithin);
        EXPECT_GE(game->time().time - from, c.endsWithin - 0.15f);
    }
}

TEST_F(SeekerAi, ModeThreeTwiceStartsAndStopsAPursuitForGood) {
    Layout layout;
    layout.seekers = {{0, 0, -5}};  // the player stays within reach
    buildLevel(layout);
    play();
    hunt();
    Character& s = *seekers[0];
    s.AiGrubble(3);
    EXPECT_TRUE(s.isFollowPlayer);
    EXPECT_TRUE(questionMask->activeSelf());
    s.AiGrubble(3);
    EXPECT_FALSE(s.isFollowPlayer);
    EXPECT_FALSE(questionMask->activeSelf());
    // The turn of the called-off pursuit completes; nothing of the pursuit may start then.
    for (int frame = 0; frame < 120; ++frame) {
        game->step(kDt);
        ASSERT_FALSE(pursuing(s)) << "frame " << frame;
    }
}

TEST_F(SeekerAi, AnyModeOutOfPlayChangesNothing) {
    buildLevel();
    Character& s = *seekers[0];
    s.targetAiGrubble = {1, 2, 3};
    for (int mode = 0; mode < 5; ++mode) {
        SCOPED_TRACE(mode);
        s.AiGrubble(mode);
        EXPECT_EQ(s.targetAiGrubble, (Vec3{1, 2, 3}));
        EXPECT_FALSE(s.isFollowPlayer);
        EXPECT_FALSE(s.isMovingPlayer);
        EXPECT_FALSE(game->slot<platform::TweenManager>().isTweening(s.object()));
    }
}

}  // namespace

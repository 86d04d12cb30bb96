/*
 * Creates tweens through the TweenManager slot of a Game and advances them with fixed steps,
 * checking transforms, callback counts and the number of live tweens. A tween is configured by
 * chained calls, reads its start value when it first runs, writes its target on each step it
 * plays, and leaves the manager once it completes or is killed. Rewinding is different: the tween
 * returns to its start and stays in the manager, paused. Most durations are one second, which is
 * ten steps of kDt.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Game.h"
#include "platform/tween/TweenManager.h"
#include "support/QuietOptions.h"

using namespace platform;

namespace {

// 0.1 has no exact binary form, so values in mid-flight are compared with a tolerance. Values at
// the end are compared exactly in several tests, because a finished tween must land on its target.
constexpr float kDt = 0.1f;

using testsupport::quiet;

void steps(Game& game, int n, float dt = kDt) {
    for (int i = 0; i < n; ++i)
        game.step(dt);
}

// Yaw, pitch and roll of a rotation as signed angles, for comparisons across 0/360.
Vec3 angles(const Transform& t) {
    const Vec3 e = t.eulerAngles();
    return {math::wrapAngle(e.x), math::wrapAngle(e.y), math::wrapAngle(e.z)};
}

TEST(Ease, EndsAndKnownMidpoints) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    // Worked values at one half: OutQuad is 1 - 0.5 squared = 0.75 and InQuart is 0.5 to the
    // fourth = 0.0625. OutBack lies above 1 because it passes the end before it settles.
    const Case cases[] = {
        {Ease::Linear, 0.5f},    {Ease::OutQuad, 0.75f},      {Ease::InQuart, 0.0625f},
        {Ease::InOutSine, 0.5f}, {Ease::OutBack, 1.0876975f},
    };
    for (const auto& c : cases) {
        // Both ends must be exact. Any rounding here would leave finished tweens slightly off
        // their target.
        EXPECT_EQ(easeProgress(c.ease, 0.0f), 0.0f) << static_cast<int>(c.ease);
        EXPECT_EQ(easeProgress(c.ease, 1.0f), 1.0f) << static_cast<int>(c.ease);
        EXPECT_NEAR(easeProgress(c.ease, 0.5f), c.atHalf, 1e-5f) << static_cast<int>(c.ease);
    }
}

TEST(Tween, DefaultEaseIsOutQuadAndStartIsTakenAtFirstStep) {
    Game game(quiet());
    auto& box = game.createObject("box");
    auto& tweens = game.slot<TweenManager>();
    tweens.scaleTo(box.transform(), Vec3{3}, 1.0f);
    box.transform().setLocalScale(Vec3{1});  // changed after the call, before the first step
    steps(game, 5);
    // Half the time is 0.75 of the way with the default ease, so going from 1 to 3 reads 2.5.
    EXPECT_NEAR(box.transform().localScale().x, 1.0f + 2.0f * 0.75f, 1e-4f);
    steps(game, 5);
    EXPECT_EQ(box.transform().localScale(), Vec3{3});
    EXPECT_EQ(tweens.count(), 0);
}

TEST(Tween, RewindRestoresStartAndWaitsItsDelayAgain) {
    struct Case {
        float delay;
        const char* what;
    };
    for (const Case c : {Case{0.0f, "no delay"}, Case{0.5f, "delayed"}}) {
        SCOPED_TRACE(c.what);
        Game game(quiet());
        auto& box = game.createObject("box");
        box.transform().setLocalPosition({1, 0, 0});
        auto& tweens = game.slot<TweenManager>();
        Tween& t = tweens.moveTo(box.transform(), {5, 0, 0}, 1.0f).delay(c.delay).ease(Ease::Linear);
        // Rounded to the nearest whole number because a quotient such as 0.5 / 0.1 may come out
        // just under 5, and a plain cast would then lose a step.
        const int delaySteps = static_cast<int>(std::lround(c.delay / kDt));
        steps(game, delaySteps + 5);
        // After the delay, five linear steps cover half of the way from 1 to 5, which is 3.
        ASSERT_NEAR(box.transform().position().x, 3.0f, 1e-4f);

        t.rewind();
        // The start is written back by rewind itself, before any further step.
        EXPECT_EQ(box.transform().position().x, 1.0f);
        EXPECT_FALSE(t.playing());
        // Twenty steps exceed the 15 that the delayed case needs for delay and duration together,
        // so a tween that was still running would have reached 5.
        steps(game, 20);
        EXPECT_EQ(box.transform().position().x, 1.0f) << "a rewound tween stays paused";

        t.play();
        // In the case without delay this runs no steps, and the check below just confirms that
        // play does not move the box by itself.
        steps(game, delaySteps);
        EXPECT_EQ(box.transform().position().x, 1.0f) << "the delay runs again";
        steps(game, 5);
        EXPECT_NEAR(box.transform().position().x, 3.0f, 1e-4f);
    }
}

TEST(Tween, RewindDuringDelayLeavesTargetUntouched) {
    Game game(quiet());
    auto& box = game.createObject("box");
    auto& tweens = game.slot<TweenManager>();
    Tween& t = tweens.scaleTo(box.transform(), Vec3{2}, 1.0f).delay(1.0f);
    steps(game, 5);
    box.transform().setLocalScale(Vec3{4});  // moved by someone else while the tween waits
    // Only 0.5 s of the 1 s delay has passed, so the tween has not written anything yet and has
    // nothing to restore. Putting back an older scale would wipe out the 4.
    t.rewind();
    EXPECT_EQ(box.transform().localScale(), Vec3{4});
}

TEST(Tween, OutBackOvershootsThenSettlesOnTheEnd) {
    Game game(quiet());
    auto& banner = game.createObject("banner");
    banner.transform().setLocalScale(Vec3{0.5f});
    int completed = 0;
    game.slot<TweenManager>().scaleTo(banner.transform(), Vec3{1}, 1.0f).ease(Ease::OutBack).onComplete([&] {
        ++completed;
    });
    float peak = 0;
    // Two steps more than the tween needs, so that a second completion would be counted.
    for (int i = 0; i < 12; ++i) {
        game.step(kDt);
        peak = std::max(peak, banner.transform().localScale().x);
    }
    // Halfway, the ease gives about 1.088, so the scale is 0.5 + 0.5 * 1.088 = 1.044, already
    // above the limit.
    EXPECT_GT(peak, 1.03f);
    EXPECT_EQ(banner.transform().localScale(), Vec3{1});
    EXPECT_EQ(completed, 1);
}

TEST(Tween, AxisConstrainedLookAtTurnsYawOnly) {
    struct Case {
        float startYaw;
        Vec3 point;
        float endYaw;
        float midYaw;  // the short way round
    };
    // The height of each point is ignored, as the turn is about Y alone. In the second case the
    // yaw goes from 170 by +15.71 degrees to 185.71, which is -174.29 as a signed angle, with
    // 177.86 halfway.
    const Case cases[] = {
        {0, {10, 7, 0}, 90, 45},
        {170, {-1, -3, -10}, -174.2894f, 177.8553f},  // through 180, not through 0
        {-90, {0, 2, 5}, 0, -45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startYaw);
        Game game(quiet());
        auto& seeker = game.createObject("seeker");
        // Pitch 10 and roll 5 must survive the turn unchanged, both halfway and at the end.
        seeker.transform().setEulerAngles({10, c.startYaw, 5});
        game.slot<TweenManager>().lookAt(seeker.transform(), c.point, 1.0f).axisConstraint(Axis::Y).ease(Ease::Linear);
        steps(game, 5);
        EXPECT_NEAR(angles(seeker.transform()).x, 10, 1e-2f);
        EXPECT_NEAR(angles(seeker.transform()).z, 5, 1e-2f);
        // The difference is wrapped before comparing, so that 179.99 and -179.99 count as close.
        EXPECT_NEAR(math::wrapAngle(angles(seeker.transform()).y - c.midYaw), 0, 1e-2f);
        steps(game, 5);
        EXPECT_NEAR(angles(seeker.transform()).x, 10, 1e-2f);
        EXPECT_NEAR(angles(seeker.transform()).z, 5, 1e-2f);
        EXPECT_NEAR(math::wrapAngle(angles(seeker.transform()).y - c.endYaw), 0, 1e-2f);
    }
}

TEST(Tween, FreeLookAtFacesThePointWithInQuart) {
    Game game(quiet());
    auto& camera = game.createObject("camera");
    const Vec3 face{3, 2, 4};
    game.slot<TweenManager>().lookAt(camera.transform(), face, 0.5f).ease(Ease::InQuart);
    steps(game, 1);
    // One step of five is 0.2 of the time, and 0.2 to the fourth is 0.0016 of the turn.
    EXPECT_LT(math::angle(camera.transform().forward(), Vec3{0, 0, 1}), 1.0f) << "in-quart barely moves at first";
    steps(game, 4);
    EXPECT_LT(math::angle(camera.transform().forward(), face), 1e-2f);
}

TEST(Tween, KillSkipsOnCompleteUnlessToldToComplete) {
    Game game(quiet());
    auto& box = game.createObject("box");
    auto& tweens = game.slot<TweenManager>();
    int plain = 0, completing = 0;
    Tween& a = tweens.localMoveTo(box.transform(), {0, 4, 0}, 1.0f).onComplete([&] { ++plain; });
    steps(game, 3);
    // Keeps the height at the moment of the kill, to be compared exactly after more steps than the
    // tween had left.
    const float y = box.transform().localPosition().y;
    a.kill();
    steps(game, 20);
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(box.transform().localPosition().y, y) << "a killed tween stops where it was";

    Tween& b = tweens.localMoveTo(box.transform(), {0, 9, 0}, 1.0f).onComplete([&] { ++completing; });
    steps(game, 3);
    // With true, the end value is written and the callback runs inside this call, before the next
    // step. Later steps must not run it again.
    b.kill(true);
    EXPECT_EQ(completing, 1);
    EXPECT_EQ(box.transform().localPosition().y, 9.0f);
    steps(game, 20);
    EXPECT_EQ(completing, 1);
    EXPECT_EQ(tweens.count(), 0);
}

TEST(Tween, DestroyedTargetDiesQuietly) {
    Game game(quiet());
    auto& tweens = game.slot<TweenManager>();
    auto& seeker = game.createObject("seeker");
    auto& bar = game.createObject("bar");
    int completed = 0, sets = 0;
    tweens.lookAt(seeker.transform(), {5, 0, 5}, 1.0f).axisConstraint(Axis::Y).onComplete([&] { ++completed; });
    // The object passed first is what ties this tween to a lifetime; the setter alone would give
    // the manager no target to watch.
    tweens.valueTo(bar, 0, 1, 1.0f, [&](float) { ++sets; }).onComplete([&] { ++completed; });
    steps(game, 2);
    const int setsBefore = sets;
    seeker.destroy();
    bar.destroy();
    steps(game, 20);
    EXPECT_EQ(completed, 0);
    // Both objects are still there during the step that follows destroy, so the setter runs once
    // more. After that the tweens are dropped without completing.
    EXPECT_EQ(sets, setsBefore + 1) << "only the frame of the destroy still steps";
    EXPECT_EQ(tweens.count(), 0);
}

TEST(Tween, TimeScaleZeroFreezesGameTimeTweensButNotUnscaledOnes) {
    Game game(quiet());
    auto& tweens = game.slot<TweenManager>();
    auto& world = game.createObject("world");
    float fill = 0;
    tweens.scaleTo(world.transform(), Vec3{2}, 1.0f).delay(0.2f);
    tweens.valueTo(world, 0, 1, 1.0f, [&](float v) { fill = v; }).ignoreTimeScale().ease(Ease::Linear);
    // One step of 0.1 s puts the scale tween halfway into its 0.2 s delay before time is frozen.
    steps(game, 1);
    game.time().timeScale = 0;
    // Three seconds of real frame time finish the one-second fill, while the scale tween does not
    // get past its delay.
    steps(game, 30);
    EXPECT_EQ(world.transform().localScale(), Vec3{1}) << "frozen inside its delay";
    EXPECT_EQ(fill, 1.0f);
    game.time().timeScale = 1;
    // With the step before the freeze this makes 12 steps, or 1.2 s: the delay of 0.2 s plus the
    // full second.
    steps(game, 11);
    EXPECT_EQ(world.transform().localScale(), Vec3{2});
}

TEST(Tween, LoopsRestartYoyoAndForever) {
    struct Case {
        int loops;
        LoopType type;
        int stepsToRun;
        float endValue;
        int completions;
    };
    // Restart ends at 1 after three rounds. With Yoyo an even number of loops ends at the start
    // value and an odd number at the end value. A count of -1 runs without end: 95 steps are nine
    // and a half rounds, so the value is 0.5 and nothing has completed.
    const Case cases[] = {
        {3, LoopType::Restart, 30, 1.0f, 1},
        {2, LoopType::Yoyo, 20, 0.0f, 1},  // there and back
        {3, LoopType::Yoyo, 30, 1.0f, 1},
        {-1, LoopType::Restart, 95, 0.5f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loops);
        Game game(quiet());
        auto& needle = game.createObject("needle");
        // Starts outside the range from 0 to 1, so a setter that is never called cannot look like
        // a result.
        float v = -1;
        int done = 0;
        std::vector<float> seen;
        game.slot<TweenManager>()
            .valueTo(needle, 0, 1, 1.0f,
                     [&](float x) {
                         v = x;
                         seen.push_back(x);
                     })
            .ease(Ease::Linear)
            .loops(c.loops, c.type)
            .onComplete([&] { ++done; });
        steps(game, c.stepsToRun);
        EXPECT_NEAR(v, c.endValue, 1e-4f);
        EXPECT_EQ(done, c.completions);
        if (c.type == LoopType::Yoyo) {
            // Index 14 is the fifteenth step, 1.5 s in and so midway through the second loop. at()
            // throws if there were fewer calls.
            EXPECT_NEAR(seen.at(14), 0.5f, 1e-4f) << "the second loop runs back";
        }
        steps(game, 20);
        EXPECT_EQ(done, c.completions) << "completes once";
    }
}

TEST(Tween, TargetOperationsTouchOnlyThatTarget) {
    Game game(quiet());
    auto& tweens = game.slot<TweenManager>();
    auto& a = game.createObject("a");
    auto& b = game.createObject("b");
    tweens.scaleTo(a.transform(), Vec3{2}, 1.0f);
    tweens.moveTo(a.transform(), {1, 0, 0}, 1.0f);
    tweens.scaleTo(b.transform(), Vec3{2}, 1.0f);
    EXPECT_EQ(tweens.tweensOf(a).size(), 2u);
    steps(game, 5);

    // The operations on a target return how many tweens they touched: here the scale and the move
    // of a, but not the scale of b.
    EXPECT_EQ(tweens.rewindTweensOf(a), 2);
    EXPECT_EQ(a.transform().localScale(), Vec3{1});
    EXPECT_EQ(a.transform().position(), Vec3{0});
    EXPECT_GT(b.transform().localScale().x, 1.0f);
    EXPECT_EQ(tweens.playTweensOf(a), 2);
    EXPECT_EQ(tweens.killTweensOf(a), 2);
    // Holds directly after the kill, without a step in between.
    EXPECT_FALSE(tweens.isTweening(a));
    EXPECT_TRUE(tweens.isTweening(b));
    // These are the second five steps for b, which was never paused and therefore finishes on
    // time.
    steps(game, 5);
    EXPECT_EQ(b.transform().localScale(), Vec3{2});
    EXPECT_EQ(tweens.count(), 0);
}

// The seeker is caught mid-turn: its turn is rewound and must never finish on its own.
TEST(Tween, RewoundTurnNeverCompletes) {
    Game game(quiet());
    auto& tweens = game.slot<TweenManager>();
    auto& seeker = game.createObject("seeker");
    bool walked = false;
    // The id is kept instead of a reference because it can be looked up at any time; find returns
    // null once the tween is gone.
    const TweenId turn = tweens.lookAt(seeker.transform(), {10, 0, 0}, 1.0f)
                             .axisConstraint(Axis::Y)
                             .onComplete([&] { walked = true; })
                             .id();
    steps(game, 4);
    tweens.rewindTweensOf(seeker);
    EXPECT_NEAR(angles(seeker.transform()).y, 0, 1e-3f);
    // Someone else turns the seeker while the rewound tween is still in the manager. The tween
    // must not write its own yaw over this one.
    seeker.transform().setEulerAngles({0, -90, 0});
    steps(game, 30);
    EXPECT_FALSE(walked);
    EXPECT_NEAR(angles(seeker.transform()).y, -90, 1e-3f);
    // Neither completed nor killed, the paused tween is still held after 30 steps.
    ASSERT_NE(tweens.find(turn), nullptr);
    tweens.find(turn)->kill();
    // The lookup is checked one step after the kill.
    steps(game, 1);
    EXPECT_EQ(tweens.find(turn), nullptr);
}

// Hiding the win screen snaps the banner to 0.5 with a zero-length tween; showing it again in
// the same frame pops it from there.
TEST(Tween, ZeroDurationLandsInTheNextPhaseAndChainsInOrder) {
    Game game(quiet());
    auto& tweens = game.slot<TweenManager>();
    auto& banner = game.createObject("banner");
    int snapped = 0;
    tweens.scaleTo(banner.transform(), Vec3{0.5f}, 0).onComplete([&] { ++snapped; });
    // Created while the scale is still the old one. It reads its start in the step below, after
    // the zero-length tween has written 0.5, so one linear step gives 0.5 + 0.1 * 0.5 = 0.55.
    tweens.scaleTo(banner.transform(), Vec3{1}, 1.0f).ease(Ease::Linear);
    steps(game, 1);
    EXPECT_EQ(snapped, 1);
    EXPECT_NEAR(banner.transform().localScale().x, 0.55f, 1e-4f);
}

TEST(Tween, CompletionMayStartTheNextTween) {
    Game game(quiet());
    auto& tweens = game.slot<TweenManager>();
    auto& box = game.createObject("box");
    // The callback adds a tween while the manager is in the middle of a step, so the manager has
    // to cope with its list growing at that point.
    tweens.moveTo(box.transform(), {1, 0, 0}, 0.5f).ease(Ease::Linear).onComplete([&] {
        tweens.moveTo(box.transform(), {1, 1, 0}, 0.5f).ease(Ease::Linear);
    });
    steps(game, 5);
    // The follow-up tween has not moved the box yet in the step that created it, so y is still 0.
    EXPECT_TRUE(math::approximately(box.transform().position(), {1, 0, 0}));
    steps(game, 5);
    EXPECT_TRUE(math::approximately(box.transform().position(), {1, 1, 0}));
}

}  // namespace

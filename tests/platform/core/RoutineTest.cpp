/*
 * Drives coroutines and named calls on components one game step at a time and checks when they
 * run, wait and end. Stepper supplies coroutine bodies that write their progress into its fields,
 * and Caller notes the name and game time of each operation it is asked to run. A test builds its
 * own Game, starts work on a component, steps the game and reads those fields afterwards. Routines
 * and calls resume from inside game.step, so the number of steps between two checks decides the
 * expected values.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

using namespace platform;

namespace {

struct Stepper : Behaviour<Stepper> {
    std::vector<std::uint64_t> frames;  // frame numbers at which the routine resumed
    bool finished = false;

    // Records the frame before the first wait and again after each of the n waits, so a full run
    // leaves n + 1 entries.
    Routine waitFrames(int n) {
        frames.push_back(game().time().frameCount);
        for (int i = 0; i < n; ++i) {
            co_await nextFrame();
            frames.push_back(game().time().frameCount);
        }
        finished = true;
    }
    Routine waitSeconds(float s) {
        co_await seconds(s);
        finished = true;
    }
    // Counts only after its wait, so each run of it takes one frame. The counter belongs to the
    // caller and must outlive the routine.
    Routine child(int* counter) {
        co_await nextFrame();
        ++*counter;
    }
    Routine parent(int* counter) {
        co_await child(counter);
        co_await child(counter);
        finished = true;
    }
    // Counts before waiting, so the counter runs one ahead of the resumes: 1 right after the
    // start, 2 after one step.
    Routine forever(int* counter) {
        for (;;) {
            ++*counter;
            co_await nextFrame();
        }
    }
};

TEST(Routines, StartAtOnceAndResumeOncePerFrame) {
    Game game(coretest::quietOptions());
    auto& s = game.createObject("s").addComponent<Stepper>();
    game.step(coretest::kDt);  // frame 1
    s.startRoutine(s.waitFrames(3));
    EXPECT_EQ(s.frames, (std::vector<std::uint64_t>{1})) << "runs up to its first wait when started";
    // Started in frame 1, the three waits resume in frames 2, 3 and 4. The last two of the five
    // steps show that a finished routine adds nothing more.
    for (int i = 0; i < 5; ++i)
        game.step(coretest::kDt);
    EXPECT_EQ(s.frames, (std::vector<std::uint64_t>{1, 2, 3, 4}));
    EXPECT_TRUE(s.finished);
    EXPECT_EQ(game.routines().count(), 0u);
}

TEST(Routines, SecondsWaitOnGameTimeAndFreezeAtTimeScaleZero) {
    Game game(coretest::quietOptions());
    auto& s = game.createObject("s").addComponent<Stepper>();
    s.startRoutine(s.waitSeconds(1.0f));
    // 59 steps make about 0.983 s, just short of the one second awaited.
    for (int i = 0; i < 59; ++i)
        game.step(coretest::kDt);
    EXPECT_FALSE(s.finished);
    game.time().timeScale = 0;
    // At a time scale of 1 these steps would be ten seconds. Frames still pass here, so a wait
    // that counted frames or real time would end.
    for (int i = 0; i < 600; ++i)
        game.step(coretest::kDt);
    EXPECT_FALSE(s.finished) << "paused game time must not run the wait down";
    game.time().timeScale = 1;
    game.step(coretest::kDt);
    EXPECT_TRUE(s.finished) << "exactly 60 frames of 1/60 s make one second";
}

TEST(Routines, ZeroSecondsWaitsUntilTheNextFrame) {
    Game game(coretest::quietOptions());
    auto& s = game.createObject("s").addComponent<Stepper>();
    s.startRoutine(s.waitSeconds(0));
    // Even a wait of zero gives up control once, so the routine has not finished when startRoutine
    // returns.
    EXPECT_FALSE(s.finished);
    game.step(coretest::kDt);
    EXPECT_TRUE(s.finished);
}

TEST(Routines, AwaitedRoutinesRunToTheirEndInTurn) {
    Game game(coretest::quietOptions());
    auto& s = game.createObject("s").addComponent<Stepper>();
    int counter = 0;
    s.startRoutine(s.parent(&counter));
    // The first child resumes, counts to 1 and ends, and the parent goes straight on into the
    // second child within the same step. Were that hand-over to cost a frame, the count would
    // still be 1 after the next step.
    game.step(coretest::kDt);
    EXPECT_EQ(counter, 1);
    EXPECT_FALSE(s.finished);
    game.step(coretest::kDt);
    EXPECT_EQ(counter, 2);
    EXPECT_TRUE(s.finished);
}

TEST(Routines, EndWhenAParentIsDeactivatedOrTheyAreStopped) {
    Game game(coretest::quietOptions());
    SceneObject& parent = game.createObject("parent");
    auto& s = game.createObject("s", &parent).addComponent<Stepper>();
    int a = 0, b = 0, c = 0;
    s.startRoutine(s.forever(&a));
    s.startRoutine("named", s.forever(&b));
    const RoutineHandle h = s.startRoutine(s.forever(&c));
    game.step(coretest::kDt);
    // One count from the start and one from the step.
    EXPECT_EQ(a, 2);
    s.stopRoutine("named");
    s.stopRoutine(h);
    game.step(coretest::kDt);
    // Only the unnamed routine that nobody stopped goes on, from 2 to 3. The other two keep the 2
    // they had when they were stopped by name and by handle.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 2);

    // Switched off and on with no step between, so the routines must end at the deactivation
    // itself. A check made only during the next step would find the object active again and let
    // them go on.
    parent.setActive(false);
    parent.setActive(true);
    game.step(coretest::kDt);
    EXPECT_EQ(a, 3) << "deactivating a parent ends the routines for good";
    EXPECT_EQ(game.routines().count(), 0u);
    EXPECT_TRUE(s.startRoutine(s.forever(&a))) << "active again, it may start new ones";
}

TEST(Routines, CannotStartOnAnInactiveComponentAndMayStopThemselves) {
    Game game(coretest::quietOptions());
    SceneObject& o = game.createObject("o");
    struct SelfStopper : Behaviour<SelfStopper> {
        int after = 0;
        Routine run() {
            co_await nextFrame();
            stopAllRoutines();  // ends this routine at its next wait
            ++after;
            co_await nextFrame();
            ++after;
        }
    };
    auto& st = o.addComponent<SelfStopper>();
    st.startRoutine(st.run());
    // This step resumes the routine, which stops itself but still runs on to its next wait, so
    // after becomes 1. The second step would make it 2 if the stop had not taken hold.
    game.step(coretest::kDt);
    game.step(coretest::kDt);
    EXPECT_EQ(st.after, 1);
    o.setActive(false);
    // The returned handle tests false when nothing was started.
    EXPECT_FALSE(st.startRoutine(st.run()));
}

// ---- scheduled calls ----

struct Caller : Behaviour<Caller> {
    std::vector<std::pair<std::string, double>> calls;
    void Ping() { calls.emplace_back("Ping", game().time().time); }
    void Pong() { calls.emplace_back("Pong", game().time().time); }
    // Ties the names passed to invoke and invokeRepeating to member functions. The table is built
    // on the first call and shared by every Caller.
    static const OperationTable& operationTable() {
        static const OperationTable t = OperationTable::of<Caller>({{"Ping", &Caller::Ping}, {"Pong", &Caller::Pong}});
        return t;
    }
};

TEST(ScheduledCalls, OnceRepeatingAndCancelByName) {
    Game game(coretest::quietOptions());
    auto& c = game.createObject("c").addComponent<Caller>();
    c.invoke("Ping", 0.1f);
    c.invokeRepeating("Pong", 0.0f, 0.25f);
    EXPECT_TRUE(c.isInvoking("Ping"));
    for (int i = 0; i < 60; ++i)
        game.step(coretest::kDt);  // one second
    int pings = 0, pongs = 0;
    for (auto& [name, t] : c.calls)
        (name == "Ping" ? pings : pongs)++;
    EXPECT_EQ(pings, 1);
    EXPECT_EQ(pongs, 5) << "at 1/60, 0.25, 0.5, 0.75 and 1.0";
    ASSERT_GE(c.calls.size(), 2u);
    // The first entry is a Pong although Ping was asked for first: a zero delay falls due in the
    // first frame, while 0.1 s takes several.
    EXPECT_NEAR(c.calls[0].second, 1.0 / 60.0, 1e-6) << "a zero delay is served in the frame it was asked";

    c.invoke("Ping", 0.5f);
    c.cancelInvoke("Pong");
    EXPECT_FALSE(c.isInvoking("Pong"));
    EXPECT_TRUE(c.isInvoking("Ping")) << "cancelling one name leaves the others";
    // Of the two names only Ping is still due, once after 0.5 s, so the next 60 steps must add
    // exactly one entry.
    const std::size_t before = c.calls.size();
    for (int i = 0; i < 60; ++i)
        game.step(coretest::kDt);
    ASSERT_EQ(c.calls.size(), before + 1);
    EXPECT_EQ(c.calls.back().first, "Ping");
}

TEST(ScheduledCalls, RepeatAtTheirPeriodAndEndWhenDisabled) {
    Game game(coretest::quietOptions());
    auto& c = game.createObject("c").addComponent<Caller>();
    game.step(coretest::kDt);
    c.invokeRepeating("Ping", 0.1f, 0.1f);
    // 31 steps are about 0.517 s: enough for the calls due at 0.1 to 0.5 s, with one step to spare
    // for rounding, and too few for the one at 0.6 s.
    for (int i = 0; i < 31; ++i)
        game.step(coretest::kDt);
    ASSERT_EQ(c.calls.size(), 5u) << "0.1 .. 0.5 s after a frame-1 start";
    // Calls land on frame boundaries, so a gap may differ from the period by up to one frame.
    for (std::size_t i = 1; i < c.calls.size(); ++i)
        EXPECT_NEAR(c.calls[i].second - c.calls[i - 1].second, 0.1, 1.0 / 60.0 + 1e-6);
    c.setEnabled(false);
    EXPECT_FALSE(c.isInvoking("Ping"));
}

TEST(ScheduledCalls, UnknownOperationIsLoggedAndDropped) {
    Game game(coretest::quietOptions());
    auto& c = game.createObject("c").addComponent<Caller>();
    // The name is not in Caller's table. With a zero delay it falls due in the first step, where
    // it is reported and its repetition ends.
    c.invokeRepeating("Nope", 0, 0.1f);
    game.step(coretest::kDt);
    EXPECT_FALSE(c.isInvoking("Nope"));
    const auto lines = game.log().recentLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Nope"), std::string::npos);
}

}  // namespace

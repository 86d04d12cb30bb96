/*
 * Plays a seeded world of wandering, self-copying objects and reduces each frame to one hash, so
 * that two runs can be compared frame by frame. Walkers draw from their game's own Random in
 * updates and in routines, which makes the order of those calls part of what must repeat. The
 * tests compare traces for equal seeds, different seeds and games on parallel threads; a last one
 * checks the bounds of Random itself.
 */
#include <gtest/gtest.h>

#include <thread>

#include "CoreTestSupport.h"

using namespace platform;

namespace {

// A small busy world: walkers move by random steps, rest for random times in routines,
// spawn copies of themselves on a schedule and die of old age.
struct Walker : Behaviour<Walker> {
    int age = 0;
    void onStart() override {
        startRoutine(restLoop());
        invokeRepeating("Spawn", 0.2f, 0.5f);
    }
    void update() {
        Random& r = game().random();
        // Braced initialisers evaluate left to right, so x is drawn before z. As plain function
        // arguments the two draws could swap between compilers and change the trace.
        transform().translate({r.range(-1.0f, 1.0f), 0, r.range(-1.0f, 1.0f)});
        // The 91st update destroys the walker, about 1.5 s at 60 steps per second, so a 300-frame
        // run outlasts its first walkers.
        if (++age > 90) object().destroy();
    }
    Routine restLoop() {
        for (;;) {
            // Drawn when the routine resumes, so a change in when routines run also shifts the
            // numbers other walkers get.
            co_await seconds(game().random().range(0.05f, 0.3f));
            transform().setLocalEulerAngles({0, static_cast<float>(game().random().range(0, 360)), 0});
        }
    }
    void Spawn() {
        // The cap bounds the population, since copies spawn too.
        if (game().roots().size() < 40) game().instantiate(object());
    }
    static const OperationTable& operationTable() {
        static const OperationTable t = OperationTable::of<Walker>({{"Spawn", &Walker::Spawn}});
        return t;
    }
};

std::vector<std::uint64_t> run(std::uint64_t seed, int frames) {
    Game game(coretest::quietOptions(seed));
    for (int i = 0; i < 3; ++i)
        game.createObject("walker").addComponent<Walker>();
    std::vector<std::uint64_t> trace;
    for (int f = 0; f < frames; ++f) {
        game.step(coretest::kDt);
        std::uint64_t h = 1469598103934665603ULL;
        // Multiplying after each xor makes the order count: the same positions under reordered
        // roots give another hash.
        auto mix = [&](std::uint64_t v) { h = (h ^ v) * 1099511628211ULL; };
        for (SceneObject* o : game.roots()) {
            const Vec3 p = o->transform().position();
            // Goes through a signed integer because converting a negative float straight to
            // unsigned is undefined. Positions are compared to a thousandth of a unit.
            mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(p.x * 1000)));
            mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(p.z * 1000)));
            mix(static_cast<std::uint64_t>(o->transform().localEulerAngles().y));
        }
        mix(game.roots().size());
        trace.push_back(h);
    }
    return trace;
}

TEST(Determinism, SameSeedGivesTheSameGameFrameByFrame) {
    const auto a = run(42, 300);
    const auto b = run(42, 300);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "frame " << i + 1;
    EXPECT_NE(run(43, 300), a) << "another seed plays another game";
}

TEST(Determinism, GamesOnTwoThreadsShareNothing) {
    // The solo traces are the reference. Different seeds on the two threads make a shared
    // generator or counter show up as a changed trace.
    const auto soloA = run(7, 400);
    const auto soloB = run(8, 400);
    std::vector<std::uint64_t> threadA, threadB;
    std::thread ta([&] { threadA = run(7, 400); });
    std::thread tb([&] { threadB = run(8, 400); });
    ta.join();
    tb.join();
    EXPECT_EQ(threadA, soloA);
    EXPECT_EQ(threadB, soloB);
}

TEST(Random, RangesHoldTheirBounds) {
    Random r(5);
    // With nine possible values, 20000 draws are ample to meet both 1 and 9, so a range that is
    // too narrow fails as well.
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        const int v = r.range(1, 10);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 10) << "the upper bound is excluded";
        sawLow |= v == 1;
        sawHigh |= v == 9;
        const float f = r.range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(r.range(4, 4), 4) << "an empty range gives its start";
}

}  // namespace

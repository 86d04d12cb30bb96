#include <gtest/gtest.h>

#include "characters/StuckProbe.h"

namespace {

using platform::Vec3;

double longest(platform::Game& game) {
    const auto* r = game.findSlot<StuckProbe::Record>();
    return r ? r->longest : 0;
}

// Frames of 0.1 s; each step gives the position, the destination and the two flags.
struct Frame {
    Vec3 position;
    Vec3 destination;
    bool wants;
    bool counts;
};

TEST(StuckProbe, TimesStandsWhileMeaningToWalk) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        double longest;     // the record after the frames [s]
        double heldOnWalk;  // the walk's stand after the last frame [s]
    };
    const Vec3 here{0, 0, 0}, far{10, 0, 0}, other{-10, 0, 0}, nudged{0.1f, 0, 0}, moved{1, 0, 0};
    const std::vector<Case> cases = {
        {"standing", {{here, far, true, true}, {here, far, true, true}, {nudged, far, true, true}}, 0.2, 0.2},
        {"walking", {{here, far, true, true}, {moved, far, true, true}, {moved * 2.0f, far, true, true}}, 0, 0},
        {"an intended stand", {{here, far, true, true}, {here, here, false, true}, {here, far, true, true}}, 0, 0},
        {"the countdown", {{here, far, true, false}, {here, far, true, false}, {here, far, true, false}}, 0, 0.2},
        {"a new destination", {{here, far, true, true}, {here, far, true, true}, {here, other, true, true}}, 0.2, 0},
        // A held walk given up as an arrival, then the next one held on the same spot: the
        // stand counts on through both walks, the pause between them left out.
        {"walks held one after another",
         {{here, far, true, true},
          {here, far, true, true},
          {here, far, false, true},
          {here, other, true, true},
          {here, other, true, true}},
         0.3,
         0.1},
        {"a held walk, then the character gets away",
         {{here, far, true, true},
          {here, far, true, true},
          {here, far, false, true},
          {moved, other, true, true},
          {moved, other, true, true}},
         0.2,
         0.1},
    };
    for (const Case& c : cases) {
        platform::Game game;
        StuckProbe probe;
        double now = 0;
        for (const Frame& f : c.frames) {
            probe.sample(game, now, f.position, f.destination, f.wants, f.counts);
            now += 0.1;
        }
        EXPECT_NEAR(longest(game), c.longest, 1e-6) << c.name;
        EXPECT_NEAR(probe.heldOnWalk(now - 0.1), c.heldOnWalk, 1e-6) << c.name;
    }
}

TEST(StuckProbe, ABreakInTheFramesStartsTheStandAgain) {
    // A caged character is not sampled; freed where it stood, its cage time is no stand.
    platform::Game game;
    StuckProbe probe;
    const Vec3 here{0, 0, 0}, far{10, 0, 0};
    probe.sample(game, 0.0, here, far, true, true);
    probe.sample(game, 0.1, here, far, true, true);
    probe.sample(game, 20.0, here, far, true, true);
    probe.sample(game, 20.1, here, far, true, true);
    EXPECT_NEAR(longest(game), 0.1, 1e-6);
    EXPECT_NEAR(probe.standing(20.1), 0.1, 1e-6);
}

}  // namespace

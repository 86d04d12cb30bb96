/*
 * Plays the ready-made graphs for characters, hands and a needle, and checks that their clips,
 * transitions and events fit together. Figures are built with the part names a graph animates,
 * take one zero-length step, then run in short fixed steps while the tests compare the state, the
 * pose and the recorded events. Many expected numbers follow from the clips: a stride of 0.6 s,
 * legs swinging to 35 degrees, a needle that goes there and back in 2 s. Retiming a clip means
 * working these out again.
 */
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "platform/animation/AnimationLibrary.h"

using namespace platform;
using animtest::Figure;

namespace {

std::vector<std::string> monsterParts() { return {"Body", "Head", "Jaw", "ArmL", "ArmR", "LegL", "LegR"}; }

Figure startedMonster(Game& game) {
    Figure f = animtest::makeFigure(game, AnimationLibrary::character(CharacterParts::monster()), monsterParts());
    game.step(0);
    return f;
}

void steps(Game& game, int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i)
        game.step(dt);
}

TEST(AnimationLibrary, GraphsBuildWithoutProblems) {
    const std::vector<NeedleSector> dial = {{-60, -20, 2}, {-20, 20, 5}, {20, 60, 3}};
    // The message after << is evaluated on failure alone, so front() is not called on the empty
    // list of a good graph.
    for (const auto& g :
         {AnimationLibrary::character(CharacterParts::worker()), AnimationLibrary::character(CharacterParts::monster()),
          AnimationLibrary::hands(HandParts{}), AnimationLibrary::needle("Needle", dial, 2.0f)})
        EXPECT_TRUE(g->problems().empty()) << g->problems().front();
    // A worker has no jaw, so none of its clips asks for one.
    const auto worker = AnimationLibrary::character(CharacterParts::worker());
    EXPECT_EQ(std::count(worker->parts().begin(), worker->parts().end(), "Jaw"), 0);
}

TEST(AnimationLibrary, RunStepsOnBothFootfallsOfEveryStride) {
    Game game(animtest::quiet());
    Figure f = startedMonster(game);
    f.controller->setBool("Run", true);
    steps(game, 60);  // 3 s: five strides of 0.6 s, the first footfall on entering the run
    EXPECT_EQ(f.controller->currentState(), "Run");
    EXPECT_EQ(f.events->count("FootStep"), 10);
    // On the left footfall the left leg is forward and the right one back.
    EXPECT_NEAR(f.controller->pose().find("LegL")->rotation.x, -35, 1);
    EXPECT_NEAR(f.controller->pose().find("LegR")->rotation.x, 35, 1);
    f.controller->setBool("Run", false);
    steps(game, 20);
    EXPECT_EQ(f.controller->currentState(), "Idle");
    EXPECT_EQ(f.events->count("FootStep"), 10) << "no steps while standing";
}

TEST(AnimationLibrary, LoseAndDieWorksAsBoolAndAsTrigger) {
    Game game(animtest::quiet());
    Figure f = startedMonster(game);
    AnimationController& a = *f.controller;

    // Caught while running: the bool knocks it down, freeing it gets it running again.
    a.setBool("Run", true);
    steps(game, 4);
    a.setBool("LoseAndDie", true);
    steps(game, 30);
    EXPECT_EQ(a.currentState(), "LoseAndDie");
    EXPECT_LT(a.pose().find("Body")->rotation.x, -80.0f) << "lying on its back";
    a.setBool("LoseAndDie", false);
    // Run was left true during the fall, so clearing the bool leads back to Run within these 0.1
    // s.
    steps(game, 2);
    EXPECT_EQ(a.currentState(), "Run");

    // The match is lost: the trigger knocks it down with the bool still false, and it stays.
    a.setBool("Run", false);
    steps(game, 10);
    a.setTrigger("LoseAndDie");
    steps(game, 40);
    EXPECT_EQ(a.currentState(), "LoseAndDie");
    // The bool is false here, just as it was when the figure got up earlier, so what ends a fall
    // by bool must not end a fall by trigger.
    EXPECT_FALSE(a.getBool("LoseAndDie"));
    EXPECT_FALSE(a.getTrigger("LoseAndDie"));

    // Both at once from a cheering figure: the trigger takes it down, the bool keeps no hold
    // on a figure already down.
    a.setTrigger("Win");
    steps(game, 2);
    EXPECT_EQ(a.currentState(), "Win");
    a.setBool("LoseAndDie", true);
    steps(game, 5);
    EXPECT_EQ(a.currentState(), "Win") << "the bool only takes a standing or running figure down";
    a.setTrigger("LoseAndDie");
    steps(game, 2);
    EXPECT_EQ(a.currentState(), "LoseAndDie");
}

TEST(AnimationLibrary, OneShotsPlayOnceSendTheirEventAndReturn) {
    struct Case {
        const char* what;
        std::shared_ptr<const AnimationGraph> graph;
        std::vector<std::string> parts;
        const char* trigger;
        const char* event;  ///< nullptr: the clip sends none
        const char* back;
    };
    const Case cases[] = {
        {"bite", AnimationLibrary::character(CharacterParts::monster()), monsterParts(), "Bite", "Bite", "Idle"},
        {"revival", AnimationLibrary::hands(HandParts{}), {"HandL", "HandR"}, "Revival", nullptr, "Idle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game game(animtest::quiet());
        Figure f = animtest::makeFigure(game, c.graph, c.parts);
        game.step(0);
        f.controller->setTrigger(c.trigger);
        // The state carries the trigger's name. Two short steps, 0.1 s, leave the one-shot still
        // playing; the 2 s after them outlast it, so a second event would be counted.
        steps(game, 2);
        EXPECT_EQ(f.controller->currentState(), c.trigger);
        steps(game, 40);
        if (c.event) {
            EXPECT_EQ(f.events->count(c.event), 1);
        }
        EXPECT_EQ(f.controller->currentState(), c.back);
    }
}

TEST(AnimationLibrary, BiteEventComesAsTheJawShuts) {
    Game game(animtest::quiet());
    Figure f = startedMonster(game);
    f.controller->setTrigger("Bite");
    float widest = 0;
    // The loop stops in the very frame that brings the event, so the jaw read below is its angle
    // at that moment. Steps of 0.02 s keep that angle close to the event's own time, and 40 of
    // them bound the wait to 0.8 s.
    for (int i = 0; i < 40 && f.events->count("Bite") == 0; ++i) {
        game.step(0.02f);
        widest = std::max(widest, f.controller->pose().find("Jaw")->rotation.x);
    }
    ASSERT_EQ(f.events->count("Bite"), 1);
    EXPECT_GT(widest, 30.0f) << "the mouth opened first";
    EXPECT_LT(f.controller->pose().find("Jaw")->rotation.x, 3.0f);
}

// Both ends count as inside, so a shared edge goes to whichever sector is listed first: -20 on the
// even dial gives 2. Off the dial the result is -1.
int sectorOf(const std::vector<NeedleSector>& dial, float degrees) {
    for (const auto& s : dial)
        if (degrees >= s.fromDegrees && degrees <= s.toDegrees) return s.number;
    return -1;
}

TEST(AnimationLibrary, NeedleReportsTheSectorItPointsAt) {
    struct Case {
        const char* what;
        std::vector<NeedleSector> dial;
        std::vector<int> oneSwing;  // there and back, then the next swing's start
    };
    // The needle starts at the low end and crosses the sectors by angle, whatever their order in
    // the list: the uneven dial sorts to 2, 3, 4. After 2 s it is back in 2, and the next swing
    // reports 2 again as it starts.
    const Case cases[] = {
        {"even", {{-60, -20, 2}, {-20, 20, 5}, {20, 60, 3}}, {2, 5, 3, 5, 2, 2}},
        {"uneven, out of order", {{10, 70, 4}, {-70, -50, 2}, {-50, 10, 3}}, {2, 3, 4, 3, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game game(animtest::quiet());
        Figure f = animtest::makeFigure(game, AnimationLibrary::needle("Needle", c.dial, 2.0f), {"Needle"});
        game.step(0);
        // No sector has the number 0, so a missing report at the start of the swing shows in the
        // first frame.
        int last = 0;
        for (int i = 0; i < 105; ++i) {  // 2.1 s at 0.02 s
            game.step(0.02f);
            const auto numbers = f.events->args("EventGetNumberX");
            if (!numbers.empty()) last = numbers.back();
            const float roll = f.controller->pose().find("Needle")->rotation.z;
            EXPECT_EQ(last, sectorOf(c.dial, roll)) << "frame " << i << " at " << roll << " degrees";
        }
        EXPECT_EQ(f.events->args("EventGetNumberX"), c.oneSwing);
        // The transform may give a negative roll as its positive equivalent, 300 for -60, while
        // the pose keeps the sign; wrapping makes the two comparable.
        const float shown = math::wrapAngle(f.object->find("Needle")->transform().localEulerAngles().z);
        EXPECT_NEAR(shown, f.controller->pose().find("Needle")->rotation.z, 1e-2f);
    }
}

TEST(AnimationLibrary, StoppedNeedleKeepsItsSector) {
    Game game(animtest::quiet());
    const std::vector<NeedleSector> dial = {{-60, -20, 2}, {-20, 20, 5}, {20, 60, 3}};
    Figure f = animtest::makeFigure(game, AnimationLibrary::needle("Needle", dial, 2.0f), {"Needle"});
    game.step(0);
    steps(game, 25, 0.02f);  // half-way up the first swing: in the middle sector
    f.controller->setSpeed(0);
    const auto reported = f.events->args("EventGetNumberX");
    const float roll = f.controller->pose().find("Needle")->rotation.z;
    // These 4 s would be two full swings for a running needle, so a single stray report or
    // movement would show.
    steps(game, 200, 0.02f);
    EXPECT_EQ(f.events->args("EventGetNumberX"), reported);
    EXPECT_EQ(f.controller->pose().find("Needle")->rotation.z, roll);
    EXPECT_EQ(reported.back(), 5);
}

}  // namespace

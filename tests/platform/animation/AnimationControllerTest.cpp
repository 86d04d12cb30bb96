/*
 * Plays small hand-made state graphs and checks which state is reached, which marks are sent and
 * how the parts end up. A test makes its own game, runs one zero-length step so that the rest
 * poses are captured, then sets parameters and advances time by hand. Parameters take effect in
 * the following step, not at the call. Marks land in the figure's recorder and are read back by
 * name. Transitions blend over zero time, so a state change shows in full within the same step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AnimationTestSupport.h"
#include "platform/animation/AnimationSystem.h"

using namespace platform;
using animtest::Figure;

namespace {

// A looping 1 s "Loop" state that marks 1 at 0.25 and 2 at 0.75 and turns "Arm" from 0 to
// 90 degrees of pitch at constant speed; a 0.5 s one-shot "Jump" entered by the trigger "Jump".
std::shared_ptr<const AnimationGraph> markGraph() {
    auto g = std::make_shared<AnimationGraph>();
    AnimationClip loop("Loop", 1.0f, true);
    loop.track("Arm", Channel::Pitch, Curve({{0, 0}, {1, 90}}, Curve::Shape::Linear));
    // The events are added out of time order, yet the tests expect 1 before 2, so the clip has to
    // send them by time rather than by insertion.
    loop.event(0.75f, "Mark", 2).event(0.25f, "Mark", 1);
    AnimationClip jump("Jump", 0.5f, false);
    jump.track("Arm", Channel::OffsetY, Curve({{0, 0}, {1, 1}}, Curve::Shape::Linear));
    jump.event(0.0f, "Mark", 10);
    // No call names a start state; the tests count on Loop, the first one added, being the one
    // that plays first.
    g->addState("Loop", loop);
    g->addState("Jump", jump);
    g->addAnyStateTransition("Jump").whenTrigger("Jump").blend(0);
    g->addTransition("Jump", "Loop").exitTime(1.0f).blend(0);
    return g;
}

// Rest poses are taken inside this call, so a test that wants a part away from its default place
// has to build the figure itself and move the part before the first step.
Figure started(Game& game, std::shared_ptr<const AnimationGraph> graph, std::vector<std::string> parts = {"Arm"}) {
    Figure f = animtest::makeFigure(game, std::move(graph), parts);
    game.step(0);  // first frame: rest poses are captured, no time passes
    return f;
}

TEST(AnimationController, EventsFireOncePerLoopAtTheirTimeWhateverTheFrameLength) {
    struct Case {
        float dt;
        int frames;
    };
    // 6 s of play in each case; the last cases have frames longer than the clip.
    // Frame lengths are chosen so that no event falls exactly on a frame boundary.
    const Case cases[] = {{0.07f, 86}, {0.3f, 20}, {1.0f, 6}, {1.5f, 4}, {3.0f, 2}, {6.0f, 1}};
    // Marks fall at 0.25 + 0.5k seconds, twelve of them up to 5.75. The next would come at 6.25,
    // after the 6.02 s that 86 frames of 0.07 s last.
    const std::vector<int> expected = {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dt);
        Game game(animtest::quiet());
        Figure f = started(game, markGraph());
        for (int i = 0; i < c.frames; ++i)
            game.step(c.dt);
        EXPECT_EQ(f.events->args("Mark"), expected);
        // Each event arrives in the frame whose time span contains it.
        for (std::size_t k = 0; k < f.events->calls.size(); ++k) {
            const double at = 0.25 + 0.5 * static_cast<double>(k);
            // With 0.3 s frames the mark at 0.75 gives ceil(2.5) + 1 = 4. With 1.5 s frames the
            // first three marks, at 0.25, 0.75 and 1.25, share frame 2 and still have to arrive in
            // order.
            const auto frameOf = static_cast<std::uint64_t>(std::ceil(at / c.dt)) + 1;  // +1: the start frame
            EXPECT_EQ(f.events->calls[k].frame, frameOf) << "event " << k;
        }
    }
}

TEST(AnimationController, EventHandlerThatDeactivatesTheObjectStopsTheRest) {
    Game game(animtest::quiet());
    Figure f = started(game, markGraph());
    f.events->deactivateAfter = 1;
    // A single 5 s frame covers ten marks. Turning the object off in the handler of the first must
    // drop the nine still due in the same frame.
    game.step(5.0f);
    EXPECT_EQ(f.events->args("Mark"), std::vector<int>{1});
}

TEST(AnimationController, PoseIsAppliedOnTopOfEachPartsRestPose) {
    Game game(animtest::quiet());
    Figure f = animtest::makeFigure(game, markGraph(), {"Arm"});
    Transform& arm = f.object->find("Arm")->transform();
    arm.setLocalPosition({0.3f, 1.2f, 0});
    arm.setLocalEulerAngles({0, 30, 0});
    game.step(0);
    game.step(0.5f);
    ASSERT_NE(f.controller->pose().find("Arm"), nullptr);
    EXPECT_NEAR(f.controller->pose().find("Arm")->rotation.x, 45.0f, 1e-3f);
    // Half a second at 90 degrees per second gives 45. The rest rotation stands on the left, so
    // the clip pitches the arm about its own already turned axis; the reverse product is a
    // different rotation.
    EXPECT_LT(math::angle(arm.localRotation(), math::euler({0, 30, 0}) * math::euler({45, 0, 0})), 0.05f);
    EXPECT_EQ(arm.localPosition(), (Vec3{0.3f, 1.2f, 0}));

    f.controller->setTrigger("Jump");
    // The trigger is used at the start of the step, so the whole 0.25 s plays in Jump: half its
    // length, an offset of 0.5, and 1.2 + 0.5 = 1.7.
    game.step(0.25f);
    EXPECT_EQ(f.controller->currentState(), "Jump");
    EXPECT_TRUE(math::approximately(arm.localPosition(), {0.3f, 1.7f, 0})) << "offset on the rest position";
    EXPECT_LT(math::angle(arm.localRotation(), math::euler({0, 30, 0})), 0.05f) << "Jump does not turn the arm";
}

TEST(AnimationController, AGameThatPosesNoPartsStillMovesStatesAndSendsEvents) {
    // What a simulated match does: the same states, transitions and events, the parts at rest.
    Game game(animtest::quiet());
    game.slot<AnimationSystem>().setPosesParts(false);
    Figure f = started(game, markGraph());
    const Transform& arm = f.object->find("Arm")->transform();
    const Quat rest = arm.localRotation();
    game.step(0.5f);
    EXPECT_EQ(f.events->args("Mark"), std::vector<int>{1});
    EXPECT_EQ(arm.localRotation(), rest);
    f.controller->setTrigger("Jump");
    game.step(0.25f);
    EXPECT_EQ(f.controller->currentState(), "Jump");
    EXPECT_EQ(f.events->args("Mark"), (std::vector<int>{1, 10}));
    EXPECT_EQ(arm.localPosition(), Vec3{0});

    game.slot<AnimationSystem>().setPosesParts(true);
    // Jump has now played 0.35 of its 0.5 s, an offset of 0.7. Had its clock stood still while
    // posing was off, the offset would be 0.2 and miss the 0.5 limit.
    game.step(0.1f);
    EXPECT_GT(arm.localPosition().y, 0.5f) << "posed again from the next frame";
}

TEST(AnimationController, TriggerIsUsedUpOnceByTheTransitionThatFires) {
    Game game(animtest::quiet());
    Figure f = started(game, markGraph());
    f.controller->setTrigger("Jump");
    EXPECT_TRUE(f.controller->getTrigger("Jump"));
    game.step(0.1f);
    EXPECT_EQ(f.controller->currentState(), "Jump");
    EXPECT_FALSE(f.controller->getTrigger("Jump"));
    // Two seconds is long enough for the 0.5 s jump to end and for a trigger left set to start
    // another, which the count of 10s below would show.
    for (int i = 0; i < 20; ++i)
        game.step(0.1f);
    EXPECT_EQ(f.controller->currentState(), "Loop") << "back after the one-shot, and not again";
    EXPECT_EQ(f.events->args("Mark").front(), 10) << "the jump's event at 0 is sent on entry";
    int jumps = 0;
    for (int a : f.events->args("Mark"))
        jumps += a == 10;
    EXPECT_EQ(jumps, 1);
}

TEST(AnimationController, TriggerWaitsUntilATransitionCanUseIt) {
    auto g = std::make_shared<AnimationGraph>();
    g->addState("A", AnimationClip("A", 1, true));
    g->addState("B", AnimationClip("B", 1, true));
    g->addState("C", AnimationClip("C", 1, true));
    g->addTransition("A", "B").whenBool("Ready", true).blend(0);
    g->addTransition("B", "C").whenTrigger("Go").blend(0);
    Game game(animtest::quiet());
    Figure f = started(game, g, {});
    f.controller->setTrigger("Go");
    // A has no transition that asks for Go, so the trigger stays pending over these frames instead
    // of expiring.
    for (int i = 0; i < 5; ++i)
        game.step(0.1f);
    EXPECT_EQ(f.controller->currentState(), "A");
    EXPECT_TRUE(f.controller->getTrigger("Go"));
    f.controller->setBool("Ready", true);
    // A step takes one transition here: Go is already set when B is entered, yet C comes a step
    // later.
    game.step(0.1f);
    EXPECT_EQ(f.controller->currentState(), "B");
    game.step(0.1f);
    EXPECT_EQ(f.controller->currentState(), "C");
    EXPECT_FALSE(f.controller->getTrigger("Go"));
}

TEST(AnimationController, FrozenBySpeedZeroOrTimeScaleZeroUnlessOnUnscaledTime) {
    struct Case {
        const char* what;
        float speed;
        float timeScale;
        bool unscaled;
        bool frozen;
    };
    const Case cases[] = {
        {"speed 0", 0, 1, false, true},
        {"time scale 0", 1, 0, false, true},
        {"time scale 0, unscaled", 1, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game game(animtest::quiet());
        Figure f = started(game, markGraph());
        f.controller->setIgnoreTimeScale(c.unscaled);
        // 0.4 s puts the arm at 36 degrees with one mark sent, so a freeze that fell back to the
        // rest pose or replayed the mark would be noticed.
        game.step(0.4f);
        const float pitch = f.controller->pose().find("Arm")->rotation.x;
        const Quat arm = f.object->find("Arm")->transform().localRotation();
        const int marks = f.events->count("Mark");
        f.controller->setSpeed(c.speed);
        game.time().timeScale = c.timeScale;
        f.controller->setTrigger("Jump");
        for (int i = 0; i < 30; ++i)
            game.step(0.1f);
        if (c.frozen) {
            EXPECT_EQ(f.controller->pose().find("Arm")->rotation.x, pitch);
            EXPECT_EQ(f.object->find("Arm")->transform().localRotation(), arm);
            EXPECT_EQ(f.events->count("Mark"), marks);
            EXPECT_EQ(f.controller->currentState(), "Loop");
            EXPECT_TRUE(f.controller->getTrigger("Jump")) << "a frozen controller fires no transition";
        } else {
            EXPECT_GT(f.events->count("Mark"), marks);
        }
        if (c.frozen) {
            f.controller->setSpeed(1);
            game.time().timeScale = 1;
            game.step(0.1f);
            EXPECT_EQ(f.controller->currentState(), "Jump") << "thawed, it picks up where it stopped";
        }
    }
}

TEST(AnimationController, FloatAndIntegerConditions) {
    auto g = std::make_shared<AnimationGraph>();
    for (const char* name : {"Walk", "Sprint", "Crouch"})
        g->addState(name, AnimationClip(name, 1, true));
    g->addTransition("Walk", "Sprint").whenFloatAbove("Speed", 5).blend(0);
    g->addTransition("Sprint", "Walk").whenFloatBelow("Speed", 2).blend(0);
    g->addTransition("Walk", "Crouch").whenInteger("Stance", 2).blend(0);
    g->addTransition("Crouch", "Walk").whenInteger("Stance", 2, false).blend(0);
    // The comparisons are strict, so 5 stays in Walk. Between 2 and 5 the current state holds: 3
    // keeps Sprint. Crouch looks at Stance alone, so a speed of 9 does nothing there, and the last
    // case goes back to Walk without running on to Sprint in the same step.
    struct Case {
        float speed;
        int stance;
        const char* state;
    };
    // Applied one after another to one controller.
    const Case cases[] = {{5, 0, "Walk"},   {5.5f, 0, "Sprint"}, {3, 0, "Sprint"}, {1.9f, 0, "Walk"},
                          {0, 2, "Crouch"}, {9, 2, "Crouch"},    {9, 1, "Walk"}};
    Game game(animtest::quiet());
    Figure f = started(game, g, {});
    for (const auto& c : cases) {
        f.controller->setFloat("Speed", c.speed);
        f.controller->setInteger("Stance", c.stance);
        game.step(0.1f);
        EXPECT_EQ(f.controller->currentState(), c.state) << c.speed << " " << c.stance;
    }
}

TEST(AnimationController, UnknownParameterLogsAndChangesNothing) {
    Game game(animtest::quiet());
    Figure f = started(game, markGraph());
    const std::size_t lines = game.log().lineCount();
    f.controller->setBool("Jump", true);  // "Jump" is a trigger here, not a bool
    EXPECT_EQ(game.log().lineCount(), lines + 1);
    EXPECT_FALSE(f.controller->getBool("Jump"));
    EXPECT_FALSE(f.controller->getTrigger("Jump"));
}

TEST(AnimationController, CopiesOfATemplateAnimateTheirOwnParts) {
    Game game(animtest::quiet());
    auto tmpl = game.createTemplate("figure");
    game.createObject("Arm", tmpl.get());
    tmpl->addComponent<AnimationController>(markGraph());
    SceneObject& a = game.instantiate(*tmpl);
    SceneObject& b = game.instantiate(*tmpl);
    b.getComponent<AnimationController>()->setSpeed(0);
    game.step(0);
    game.step(0.5f);
    EXPECT_NEAR(math::angle(a.find("Arm")->transform().localRotation(), math::euler({45, 0, 0})), 0, 0.05f);
    // Quat takes w first, so this is no rotation. b has speed 0 and the template itself is not
    // animated, as the count of 2 confirms; the one graph both copies use must not tie their poses
    // together.
    EXPECT_EQ(b.find("Arm")->transform().localRotation(), (Quat{1, 0, 0, 0}));
    EXPECT_EQ(tmpl->find("Arm")->transform().localRotation(), (Quat{1, 0, 0, 0}));
    EXPECT_EQ(game.slot<AnimationSystem>().count(), 2);
}

}  // namespace

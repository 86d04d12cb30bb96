/*
 * Checks how scenes replace one another, how resources are cached and how components are found by
 * type. Scenes are registered as builder functions under a name; a load only asks for the change,
 * and a later game.step runs it. The Recorder components placed by those builders append their
 * lifecycle calls to a shared list of strings, so the order of teardown and creation can be
 * compared as a whole.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

using namespace platform;

namespace {

TEST(Scenes, LoadReplacesTheSceneAndKeptObjectsSurvive) {
    std::vector<std::string> j;  // outlives the game, whose teardown still writes to it
    Game game(coretest::quietOptions());
    // The builders capture j by reference and run during a later step, not here.
    game.scenes().add("A", [&](Game& g) { g.createObject("a-thing").addComponent<coretest::Recorder>(&j, "a"); });
    game.scenes().add("B", [&](Game& g) { g.createObject("b-thing").addComponent<coretest::Recorder>(&j, "b"); });
    SceneObject& keeper = game.createObject("keeper");
    keeper.keepAcrossLoads();
    SceneObject& loose = game.createObject("loose");
    Ref<SceneObject> looseRef(loose);

    ASSERT_TRUE(game.scenes().load("A"));
    EXPECT_EQ(game.findObject("a-thing"), nullptr) << "a load happens between frames";
    game.step(coretest::kDt);
    EXPECT_EQ(game.scenes().activeScene(), "A");
    EXPECT_NE(game.findObject("a-thing"), nullptr);
    EXPECT_FALSE(looseRef);
    EXPECT_NE(game.findObject("keeper"), nullptr);

    // Drops what A wrote while it was created, so the list holds only what the change to B brings
    // about.
    j.clear();
    game.scenes().load("B");
    game.step(coretest::kDt);
    EXPECT_EQ(game.findObject("a-thing"), nullptr);
    EXPECT_NE(game.findObject("b-thing"), nullptr);
    EXPECT_NE(game.findObject("keeper"), nullptr);
    // The step first runs A's object through a normal frame, then takes it down, and only then
    // builds B. There is no "b:start" because an object created at the end of a step starts in the
    // next one.
    EXPECT_EQ(j, (std::vector<std::string>{"a:start", "a:update", "a:late", "a:disable", "a:destroy", "b:create",
                                           "b:enable"}));
    // An unknown name is refused at once and leaves the active scene as it was.
    EXPECT_FALSE(game.scenes().load("Nowhere"));
    EXPECT_EQ(game.scenes().activeScene(), "B");
}

TEST(Scenes, BackgroundLoadHoldsActivationUntilAllowed) {
    std::vector<std::string> j;  // outlives the game, whose teardown still writes to it
    Game game(coretest::quietOptions());
    game.scenes().add("Startup", [](Game& g) { g.createObject("bar"); });
    game.scenes().add("SampleScene",
                      [&](Game& g) { g.createObject("main").addComponent<coretest::Recorder>(&j, "m"); });
    game.scenes().load("Startup");
    game.step(coretest::kDt);

    std::shared_ptr<SceneLoad> load = game.scenes().loadAsync("SampleScene");
    // Set before the first step, so the staged scene has no chance to take over before the hold is
    // in place.
    load->allowActivation = false;
    for (int i = 0; i < 10; ++i)
        game.step(coretest::kDt);
    // Progress rests at 0.9 for as long as activation is held back, so a caller must not wait for
    // 1 before allowing it.
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_TRUE(j.empty()) << "the staged scene exists but does not start";
    EXPECT_NE(game.findObject("bar"), nullptr);
    // Objects of a staged scene stay out of name lookups until it is activated.
    EXPECT_EQ(game.findObject("main"), nullptr);

    load->allowActivation = true;
    game.step(coretest::kDt);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(game.scenes().activeScene(), "SampleScene");
    EXPECT_EQ(game.findObject("bar"), nullptr);
    EXPECT_NE(game.findObject("main"), nullptr);
    EXPECT_EQ(j, (std::vector<std::string>{"m:create", "m:enable"}));
}

TEST(Resources, LoadedOnceAndCached) {
    Game game(coretest::quietOptions());
    int loads = 0;
    // Counts its calls, so the test can tell a cached answer from a second load.
    game.resources().setLoader<std::string>([&](Game&, const std::string& path) -> std::shared_ptr<std::string> {
        ++loads;
        if (path == "missing") return nullptr;
        return std::make_shared<std::string>("text of " + path);
    });
    auto a = game.resources().load<std::string>("Level/Level3");
    auto b = game.resources().load<std::string>("Level/Level3");
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, "text of Level/Level3");
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(game.resources().load<std::string>("missing"));
    EXPECT_FALSE(game.resources().load<int>("Level/Level3")) << "no loader for that type";
}

namespace lookup {
struct Shape : Behaviour<Shape> {};
// The base that Wheel and Bolt share, so a lookup can ask for something broader than the concrete
// class. Its null clone is not what a Wheel is copied with: the copy made below is expected to
// have one.
struct Part : Component {
    const char* className() const override { return "Part"; }
    std::unique_ptr<Component> clone() const override { return nullptr; }
};
struct Wheel : Behaviour<Wheel, Part> {};
struct Bolt : Behaviour<Bolt, Part> {};
}  // namespace lookup

// Lookups by type remember their answer per component: asked again, for the class itself, a
// base it shares with others and an unrelated class, the answers stay those of the first time.
TEST(Scenes, ComponentLookupsByTypeKeepTheirAnswers) {
    Game game(coretest::quietOptions());
    SceneObject& car = game.createObject("car");
    auto& wheel = car.addComponent<lookup::Wheel>();
    SceneObject& box = game.createObject("box");
    auto& bolt = box.addComponent<lookup::Bolt>();
    auto& shape = box.addComponent<lookup::Shape>();
    // The first round works the answers out and the second meets the remembered ones, the null
    // answers included.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(car.getComponent<lookup::Wheel>(), &wheel);
        EXPECT_EQ(car.getComponent<lookup::Part>(), &wheel);
        EXPECT_EQ(car.getComponent<lookup::Bolt>(), nullptr);
        EXPECT_EQ(car.getComponent<lookup::Shape>(), nullptr);
        // The box holds two components, but only the bolt is a Part, so the shape must not be
        // returned here.
        EXPECT_EQ(box.getComponent<lookup::Part>(), &bolt);
        EXPECT_EQ(box.getComponent<lookup::Wheel>(), nullptr);
        EXPECT_EQ(box.getComponent<lookup::Shape>(), &shape);
    }
    SceneObject& copy = game.instantiate(car);  // a copy asks afresh
    EXPECT_NE(copy.getComponent<lookup::Wheel>(), nullptr);
    EXPECT_EQ(copy.getComponent<lookup::Bolt>(), nullptr);
}

}  // namespace

/*
 * Fixes the order of component callbacks and the moment each takes effect. Recorder components
 * write their calls to a journal, which the tests compare after each step or state change.
 * Creation and enabling happen immediately, start waits for the next step, and destruction waits
 * until the end of a step. The remaining tests cover references to destroyed targets and the
 * object hierarchy.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

using namespace platform;
using coretest::Recorder;

namespace {

// Hands over the entries and leaves the journal empty, so each check covers only what happened
// since the last one.
std::vector<std::string> take(std::vector<std::string>& j) { return std::exchange(j, {}); }

TEST(Lifecycle, RunsInOrderAndFollowsParentActivation) {
    std::vector<std::string> j;  // outlives the game, whose teardown still writes to it
    Game game(coretest::quietOptions());
    SceneObject& parent = game.createObject("parent");
    SceneObject& child = game.createObject("child", &parent);
    child.addComponent<Recorder>(&j, "c");
    EXPECT_EQ(take(j), (std::vector<std::string>{"c:create", "c:enable"}));

    game.step(coretest::kDt);
    EXPECT_EQ(take(j), (std::vector<std::string>{"c:start", "c:update", "c:late"}));

    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag stays set while its parent is off, which is how it comes back with the
    // parent without a call of its own.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(take(j), (std::vector<std::string>{"c:disable"}));
    game.step(coretest::kDt);
    EXPECT_TRUE(j.empty()) << "an inactive subtree gets no updates";

    parent.setActive(true);
    EXPECT_EQ(take(j), (std::vector<std::string>{"c:enable"}));
    game.step(coretest::kDt);
    EXPECT_EQ(take(j), (std::vector<std::string>{"c:update", "c:late"})) << "start runs only once";

    parent.destroy();
    EXPECT_TRUE(j.empty()) << "destroy waits for the end of the frame";
    // The doomed object still gets a full frame of updates before disable and destroy. Code that
    // calls destroy must expect further callbacks in that step.
    game.step(coretest::kDt);
    EXPECT_EQ(take(j), (std::vector<std::string>{"c:update", "c:late", "c:disable", "c:destroy"}));
}

TEST(Lifecycle, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
    std::vector<std::string> j;  // outlives the game, whose teardown still writes to it
    Game game(coretest::quietOptions());
    SceneObject& o = game.createObject("o");
    o.setActive(false);
    // Adding to an inactive object runs no callback at all, not even create.
    auto& r = o.addComponent<Recorder>(&j, "r");
    EXPECT_TRUE(j.empty());
    // Disabled before the activation to separate the two steps: activating the object triggers
    // create, enabling the component triggers enable.
    r.setEnabled(false);
    o.setActive(true);
    EXPECT_EQ(take(j), (std::vector<std::string>{"r:create"})) << "created even while disabled";
    r.setEnabled(true);
    EXPECT_EQ(take(j), (std::vector<std::string>{"r:enable"}));
}

struct Early : Behaviour<Early> {
    // Lower values run earlier. Recorder declares no order of its own, and -100 places this type
    // ahead of it.
    static constexpr int kExecutionOrder = -100;
    std::vector<std::string>* j;
    explicit Early(std::vector<std::string>* journal) : j(journal) {}
    void onStart() override { j->push_back("early:start"); }
    void update() { j->push_back("early:update"); }
};

TEST(Lifecycle, FirstFrameRunsOnceBeforeUpdatesInExecutionOrder) {
    std::vector<std::string> j;  // outlives the game, whose teardown still writes to it
    Game game(coretest::quietOptions());
    SceneObject& a = game.createObject("a");
    a.addComponent<Recorder>(&j, "late1");
    SceneObject& b = game.createObject("b");
    b.addComponent<Early>(&j);  // created second, runs first
    j.clear();
    game.step(coretest::kDt);
    // Both starts come before the first update, so an update may rely on what another component
    // set up in onStart.
    EXPECT_EQ(j,
              (std::vector<std::string>{"early:start", "late1:start", "early:update", "late1:update", "late1:late"}));
    j.clear();
    game.step(coretest::kDt);
    EXPECT_EQ(std::count(j.begin(), j.end(), "early:start"), 0);
}

TEST(Lifecycle, ComponentEnabledDuringUpdatesStartsNextFrame) {
    std::vector<std::string> j;  // outlives the game, whose teardown still writes to it
    Game game(coretest::quietOptions());
    struct Spawner : Behaviour<Spawner> {
        std::vector<std::string>* j = nullptr;
        bool done = false;
        void update() {
            // Without this guard each update would add another Recorder.
            if (done) return;
            done = true;
            object().addComponent<Recorder>(j, "spawned");
        }
    };
    auto& s = game.createObject("s").addComponent<Spawner>();
    s.j = &j;
    game.step(coretest::kDt);
    // Create and enable ran inside addComponent. The late pass of this same frame skips the
    // newcomer, because nothing else runs before its start.
    EXPECT_EQ(j, (std::vector<std::string>{"spawned:create", "spawned:enable"}));
    j.clear();
    game.step(coretest::kDt);
    EXPECT_EQ(j, (std::vector<std::string>{"spawned:start", "spawned:update", "spawned:late"}));
}

TEST(Lifecycle, RefsReadEmptyOnceTheTargetIsDestroyed) {
    Game game(coretest::quietOptions());
    SceneObject& o = game.createObject("o");
    SceneObject& child = game.createObject("child", &o);
    // Built without a journal, so its callbacks record nothing.
    auto& r = child.addComponent<Recorder>();
    Ref<SceneObject> objectRef(o);
    Ref<Recorder> componentRef(r);
    Ref<Transform> transformRef(child.transform());
    // A reference converted to the base type must notice the destruction just as the original
    // does.
    Ref<Component> baseRef = componentRef;
    // Only the parent is destroyed; the component and transform references point into the child,
    // which goes with it.
    o.destroy();
    EXPECT_TRUE(objectRef) << "still there until the end of the frame";
    game.step(coretest::kDt);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(transformRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(componentRef.get(), nullptr);
}

TEST(Lifecycle, DestroyedComponentLeavesItsObject) {
    std::vector<std::string> j;  // outlives the game, whose teardown still writes to it
    Game game(coretest::quietOptions());
    SceneObject& o = game.createObject("o");
    auto& r = o.addComponent<Recorder>(&j, "r");
    game.step(coretest::kDt);
    j.clear();
    // The same delay as for whole objects: the component finishes the frame, then leaves while its
    // owner lives on.
    game.destroy(r);
    game.step(coretest::kDt);
    EXPECT_EQ(j, (std::vector<std::string>{"r:update", "r:late", "r:disable", "r:destroy"}));
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    EXPECT_FALSE(o.destroyed());
}

TEST(Lifecycle, HierarchyFindAndReparent) {
    Game game(coretest::quietOptions());
    SceneObject& root = game.createObject("root");
    SceneObject& a = game.createObject("a", &root);
    SceneObject& b = game.createObject("b", &a);
    // A slash descends one level, so \"a/b\" finds the grandchild that plain \"b\" does not.
    EXPECT_EQ(root.find("a/b"), &b);
    EXPECT_EQ(root.find("b"), nullptr) << "find looks at children by name, not the whole subtree";
    EXPECT_EQ(&root.child(0), &a);
    root.transform().setLocalPosition({10, 0, 0});
    b.transform().setLocalPosition({1, 0, 0});
    EXPECT_NEAR(b.transform().position().x, 11.0f, 1e-5f);

    // Without a parent, local and world position coincide, so b's local x changes from 1 to 11.
    b.setParent(nullptr, true);  // keeps the world pose
    EXPECT_NEAR(b.transform().position().x, 11.0f, 1e-5f);
    EXPECT_EQ(a.childCount(), 0);
    // The local x of 11 is kept, and root's offset of 10 moves the world x to 21.
    b.setParent(&root, false);  // keeps the local pose
    EXPECT_NEAR(b.transform().position().x, 21.0f, 1e-5f);
    EXPECT_EQ(root.childCount(), 2);
    // Found by name although b is not a root at this point.
    EXPECT_EQ(game.findObject("b"), &b);
}

}  // namespace

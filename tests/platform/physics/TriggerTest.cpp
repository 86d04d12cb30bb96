#include <string>
#include <vector>

#include "PhysicsTestSupport.h"

namespace physics_test {

/// Writes every trigger message its object gets as "object enter/leave other".
struct TriggerLog : Behaviour<TriggerLog> {
    std::vector<std::string>* log = nullptr;
    bool switchOffOnEnter = false;  // a pickup: taken once
    void onTriggerEnter(Collider& other) override {
        log->push_back(object().name() + " enter " + other.object().name());
        if (switchOffOnEnter) object().getComponent<Collider>()->setEnabled(false);
    }
    void onTriggerExit(Collider& other) override { log->push_back(object().name() + " leave " + other.object().name()); }
};

class TriggerTest : public PhysicsTest {
protected:
    std::vector<std::string> log;

    SceneObject& puddle(Vec3 at, std::string name = "puddle") {
        SceneObject& p = box(at, {2, 0.2f, 2}, layers::Trigger, std::move(name));
        p.getComponent<BoxCollider>()->isTrigger = true;
        p.addComponent<TriggerLog>().log = &log;
        return p;
    }
    SceneObject& walker(Vec3 feet, std::string name = "walker") {
        SceneObject& w = character(feet, layers::FreeHider, std::move(name));
        w.addComponent<TriggerLog>().log = &log;
        return w;
    }
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

TEST_F(TriggerTest, WalkingInAndOutReportsOnceToBothSides) {
    puddle({0, 0, 0});
    SceneObject& w = walker({-5, 0, 0});
    frame();
    EXPECT_TRUE(take().empty());

    w.transform().setPosition({0, 0, 0});
    frame(3);
    EXPECT_EQ(take(), (std::vector<std::string>{"puddle enter walker", "walker enter puddle"}));

    w.transform().setPosition({5, 0, 0});
    frame(3);
    EXPECT_EQ(take(), (std::vector<std::string>{"puddle leave walker", "walker leave puddle"}));
}

TEST_F(TriggerTest, DeactivatedOrDestroyedInsideReportsLeave) {
    struct Case {
        const char* what;
        void (*end)(SceneObject&);
        bool inLateUpdate;  // after this frame's physics phase, so the leave goes out at removal
    };
    const Case cases[] = {
        {"deactivated", [](SceneObject& o) { o.setActive(false); }, false},
        {"destroyed", [](SceneObject& o) { o.destroy(); }, false},
        {"collider switched off", [](SceneObject& o) { o.getComponent<Collider>()->setEnabled(false); }, false},
        {"deactivated, then destroyed before physics", [](SceneObject& o) { o.setActive(false); o.destroy(); }, true},
    };
    for (const Case& c : cases) {
        SceneObject& p = puddle({0, 0, 0});
        SceneObject& w = walker({0, 0, 0});
        Ref<SceneObject> walkerRef(w);  // the destroy cases free it
        frame();
        EXPECT_EQ(take(), (std::vector<std::string>{"puddle enter walker", "walker enter puddle"})) << c.what;

        if (c.inLateUpdate) {
            // Ended after the physics phase: the object is gone before the next one.
            Game::HookId id = game.addHook(Phase::Render, [&] { c.end(w); });
            frame();
            game.removeHook(id);
        } else {
            c.end(w);
            frame();
        }
        EXPECT_EQ(take(), (std::vector<std::string>{"puddle leave walker", "walker leave puddle"})) << c.what;
        frame(2);
        EXPECT_TRUE(take().empty()) << c.what;
        p.destroy();
        if (SceneObject* left = walkerRef.get()) left->destroy();
        frame();
        take();
    }
}

TEST_F(TriggerTest, APickupThatSwitchesItselfOffIsTakenOnce) {
    // Two characters reach the pickup in the same frame; the first one (by creation) takes it.
    SceneObject& pickup = puddle({0, 0, 0}, "pickup");
    pickup.getComponent<TriggerLog>()->switchOffOnEnter = true;
    walker({0.3f, 0, 0}, "first");
    walker({-0.3f, 0, 0}, "second");
    frame(3);
    EXPECT_EQ(take(), (std::vector<std::string>{"pickup enter first", "first enter pickup", "pickup leave first",
                                                "first leave pickup"}));
}

TEST_F(TriggerTest, PairsFollowTheCollisionMatrix) {
    puddle({0, 0, 0});
    box({0, 0, 0}, {1, 1, 1}, layers::Default, "crate");             // geometry: never reported
    sphere({0.5f, 0, 0}, 0.3f, layers::SightObstacle, "post");        // nor sight obstacles
    SceneObject& other = puddle({0.5f, 0, 0}, "other puddle");         // nor another trigger volume
    (void)other;
    SceneObject& seeker = character({0, 0, 0}, layers::Seeker, "seeker");
    seeker.addComponent<TriggerLog>().log = &log;
    frame();
    EXPECT_EQ(take(), (std::vector<std::string>{"puddle enter seeker", "seeker enter puddle", "other puddle enter seeker",
                                                "seeker enter other puddle"}));

    // A character caught on the spot changes layer and stays reported; a layer that meets no
    // trigger ends the contact.
    seeker.setLayer(layers::CaughtHider);
    frame();
    EXPECT_TRUE(take().empty());
    seeker.setLayer(layers::SightObstacle);
    frame();
    EXPECT_EQ(take(), (std::vector<std::string>{"puddle leave seeker", "seeker leave puddle", "other puddle leave seeker",
                                                "seeker leave other puddle"}));
}

}  // namespace physics_test

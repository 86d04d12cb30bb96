/*
 * Checks the enter and leave messages that triggers send, and the contact test that decides them.
 * TriggerLog components on both sides write into one list held by the fixture, so the expected
 * lists fix the order of messages as well as their content. A test changes something, steps frames
 * and calls take, which empties the list, so each check covers only what came since the last one.
 * The last test leaves messages aside and asks the backend directly whether two shapes touch,
 * comparing its answer with Bullet's.
 */
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "LibraryTouch.h"
#include "PhysicsTestSupport.h"
#include "platform/physics/PhysicsBackend.h"

namespace physics_test {

/// Writes every trigger message its object gets as "object enter/leave other".
struct TriggerLog : Behaviour<TriggerLog> {
    // Must be set before the first message arrives, since both handlers use it unchecked; puddle
    // and walker set it right after adding the component.
    std::vector<std::string>* log = nullptr;
    bool switchOffOnEnter = false;  // a pickup: taken once
    void onTriggerEnter(Collider& other) override {
        log->push_back(object().name() + " enter " + other.object().name());
        // This switches the collider off from within its own enter message, while the frame's
        // other contacts may still be waiting.
        if (switchOffOnEnter) object().getComponent<Collider>()->setEnabled(false);
    }
    void onTriggerExit(Collider& other) override {
        log->push_back(object().name() + " leave " + other.object().name());
    }
};

class TriggerTest : public PhysicsTest {
protected:
    std::vector<std::string> log;

    // The volume is 0.2 high around its centre, so at y 0 it reaches from -0.1 to 0.1 and a
    // character whose feet are at y 0 stands in it.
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
    // Hands over the messages so far and leaves the list empty for the next check.
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

TEST_F(TriggerTest, WalkingInAndOutReportsOnceToBothSides) {
    puddle({0, 0, 0});
    SceneObject& w = walker({-5, 0, 0});
    frame();
    EXPECT_TRUE(take().empty());

    w.transform().setPosition({0, 0, 0});
    // More than one frame, so that a contact that merely lasts would show up as a repeated enter.
    frame(3);
    EXPECT_EQ(take(), (std::vector<std::string>{"puddle enter walker", "walker enter puddle"}));

    w.transform().setPosition({5, 0, 0});
    frame(3);
    EXPECT_EQ(take(), (std::vector<std::string>{"puddle leave walker", "walker leave puddle"}));
}

TEST_F(TriggerTest, DeactivatedOrDestroyedInsideReportsLeave) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing; each gets
        // the walker as its argument.
        void (*end)(SceneObject&);
        bool inLateUpdate;  // after this frame's physics phase, so the leave goes out at removal
    };
    const Case cases[] = {
        {"deactivated", [](SceneObject& o) { o.setActive(false); }, false},
        {"destroyed", [](SceneObject& o) { o.destroy(); }, false},
        {"collider switched off", [](SceneObject& o) { o.getComponent<Collider>()->setEnabled(false); }, false},
        {"deactivated, then destroyed before physics",
         [](SceneObject& o) {
             o.setActive(false);
             o.destroy();
         },
         true},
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
            // The hook must go before this round ends: it refers to c and w, and a later frame
            // would end the walker a second time.
            game.removeHook(id);
        } else {
            c.end(w);
            frame();
        }
        EXPECT_EQ(take(), (std::vector<std::string>{"puddle leave walker", "walker leave puddle"})) << c.what;
        // The leave has already gone out once; an object that is off or gone must not send it
        // again in later frames.
        frame(2);
        EXPECT_TRUE(take().empty()) << c.what;
        p.destroy();
        // Only the cases that switch something off leave a walker behind. The reference is empty
        // once the object is freed, so a destroyed walker is not touched through w.
        if (SceneObject* left = walkerRef.get()) left->destroy();
        frame();
        // Drops whatever the clearing up logged, so the next case starts with an empty list.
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
    // The second walker stands in the pickup too but gets no message at all. The first still
    // receives its own enter before the leaves, although the pickup was switched off during the
    // message before it.
    EXPECT_EQ(take(), (std::vector<std::string>{"pickup enter first", "first enter pickup", "pickup leave first",
                                                "first leave pickup"}));
}

TEST_F(TriggerTest, PairsFollowTheCollisionMatrix) {
    puddle({0, 0, 0});
    box({0, 0, 0}, {1, 1, 1}, layers::Default, "crate");        // geometry: never reported
    sphere({0.5f, 0, 0}, 0.3f, layers::SightObstacle, "post");  // nor sight obstacles
    // It spans x -0.5 to 1.5 and so overlaps the first puddle, which spans -1 to 1.
    SceneObject& other = puddle({0.5f, 0, 0}, "other puddle");  // nor another trigger volume
    (void)other;
    SceneObject& seeker = character({0, 0, 0}, layers::Seeker, "seeker");
    seeker.addComponent<TriggerLog>().log = &log;
    frame();
    // The crate and the post have no log of their own, but a contact with them would appear as an
    // enter line from a puddle. The seeker's contacts are listed by trigger, the older puddle
    // first.
    EXPECT_EQ(take(), (std::vector<std::string>{"puddle enter seeker", "seeker enter puddle",
                                                "other puddle enter seeker", "seeker enter other puddle"}));

    // A character caught on the spot changes layer and stays reported; a layer that meets no
    // trigger ends the contact.
    seeker.setLayer(layers::CaughtHider);
    frame();
    // Neither a leave nor a fresh enter: the contact carries on through the change of layer.
    EXPECT_TRUE(take().empty());
    // The seeker has not moved, so the layer alone ends both contacts.
    seeker.setLayer(layers::SightObstacle);
    frame();
    EXPECT_EQ(take(), (std::vector<std::string>{"puddle leave seeker", "seeker leave puddle",
                                                "other puddle leave seeker", "seeker leave other puddle"}));
}

}  // namespace physics_test

namespace physics_test {

// Trigger contacts test capsules, spheres and boxes themselves; they must agree with the
// collision library's contact test, which they replace (its boxes have corners rounded by its
// margin, and a contact counts at distance <= 0).
TEST_F(PhysicsTest, ContactsAgreeWithTheLibraryContactTest) {
    enum Kind { Box, Sphere, Capsule };
    // One description for all three kinds, so a case can pair any two of them; make turns it into
    // a collider.
    struct Shape {
        Kind kind;
        Vec3 at;
        Vec3 size{1};  // box: extents; sphere: x the radius; capsule: x the radius, y the height
        Vec3 euler{0};
    };
    struct Case {
        const char* what;
        Shape a, b;
        // Worked out by hand, so the test also fails if our test and the library agree on a wrong
        // answer.
        bool touching;
    };
    const Vec3 cube{2, 2, 2};
    // The height includes both caps, so the segment is the height less twice the radius: 2 - 1 =
    // 1. A height of 1 with the same radius leaves no segment at all, and the capsule acts as a
    // sphere; the zero-length cases cover that.
    const Vec3 standing{0.5f, 2, 0};  // radius 0.5, segment from y -0.5 to 0.5
    // The long axis of a box turned by 30 degrees. With a half length of 2, a capsule of radius
    // 0.5 meets the end face at 2.5 and a sphere of radius 0.3 at 2.3, hence the distances 0.01 to
    // either side.
    const Vec3 along30 = math::euler({0, 30, 0}) * Vec3{0, 0, 1};
    // Most cases come in pairs just inside and just outside the touching distance: the cube's face
    // is at 1 and the radius is 0.5, so 1.49 touches and 1.51 does not. By the vertical edge the
    // capsule's axis is 0.347 off on both x and z, 0.491 from the sharp edge and so under the
    // radius, yet no contact is expected. The sphere by the corner is alike: 0.2 on three axes is
    // 0.346, under its radius of 0.36.
    const Case cases[] = {
        {"beside a face", {Capsule, {1.49f, 0, 0}, standing}, {Box, {0, 0, 0}, cube}, true},
        {"just off a face", {Capsule, {1.51f, 0, 0}, standing}, {Box, {0, 0, 0}, cube}, false},
        {"on top", {Capsule, {0.3f, 1.99f, 0.2f}, standing}, {Box, {0, 0, 0}, cube}, true},
        {"just above", {Capsule, {0.3f, 2.01f, 0.2f}, standing}, {Box, {0, 0, 0}, cube}, false},
        {"deep inside", {Capsule, {0.1f, 0, 0}, standing}, {Box, {0, 0, 0}, {4, 4, 4}}, true},
        {"passing through", {Capsule, {0, 0, 0}, {0.1f, 6, 0}}, {Box, {0, 0, 0}, {1, 1, 1}}, true},
        {"lying over an edge", {Capsule, {1.2f, 1.45f, 0}, standing, {0, 0, 90}}, {Box, {0, 0, 0}, cube}, true},
        {"lying clear of an edge", {Capsule, {1.9f, 1.45f, 0}, standing, {0, 0, 90}}, {Box, {0, 0, 0}, cube}, false},
        {"at a turned box's end", {Capsule, along30 * 2.49f, standing}, {Box, {0, 0, 0}, {2, 2, 4}, {0, 30, 0}}, true},
        {"off a turned box's end",
         {Capsule, along30 * 2.51f, standing},
         {Box, {0, 0, 0}, {2, 2, 4}, {0, 30, 0}},
         false},
        {"tilted into a tilted box",
         {Capsule, {0, 2.1f, 0}, standing, {40, 0, 25}},
         {Box, {0, 0, 0}, cube, {10, 45, 20}},
         true},
        {"tilted above a tilted box",
         {Capsule, {0, 2.12f, 0}, standing, {40, 0, 25}},
         {Box, {0, 0, 0}, cube, {10, 45, 20}},
         false},
        // A sharp corner would touch; the library's rounded one does not.
        {"by a vertical edge", {Capsule, {1.347f, 0, 1.347f}, standing}, {Box, {0, 0, 0}, cube}, false},
        {"into a vertical edge", {Capsule, {1.33f, 0, 1.33f}, standing}, {Box, {0, 0, 0}, cube}, true},
        {"zero-length capsule by a face", {Capsule, {1.49f, 0, 0}, {0.5f, 1, 0}}, {Box, {0, 0, 0}, cube}, true},
        {"zero-length capsule off a face", {Capsule, {1.51f, 0, 0}, {0.5f, 1, 0}}, {Box, {0, 0, 0}, cube}, false},
        {"thin box", {Capsule, {0, 0.54f, 0}, standing, {0, 0, 90}}, {Box, {0, 0, 0}, {3, 0.1f, 3}}, true},
        {"side by side", {Capsule, {0, 0, 0}, standing}, {Capsule, {0.99f, 0.3f, 0}, standing}, true},
        {"side by side, apart", {Capsule, {0, 0, 0}, standing}, {Capsule, {1.01f, 0.3f, 0}, standing}, false},
        {"end to end", {Capsule, {0, 0, 0}, standing}, {Capsule, {0, 1.99f, 0}, standing}, true},
        {"end to end, apart", {Capsule, {0, 0, 0}, standing}, {Capsule, {0, 2.01f, 0}, standing}, false},
        {"crossing",
         {Capsule, {0, 0, 0}, standing, {90, 0, 0}},
         {Capsule, {0, 0.99f, 0.2f}, standing, {0, 0, 90}},
         true},
        {"crossing, apart",
         {Capsule, {0, 0, 0}, standing, {90, 0, 0}},
         {Capsule, {0, 1.01f, 0.2f}, standing, {0, 0, 90}},
         false},
        {"both zero-length", {Capsule, {0, 0, 0}, {0.5f, 1, 0}}, {Capsule, {0.6f, 0.7f, 0}, {0.5f, 1, 0}}, true},
        {"sphere on a capsule", {Sphere, {0, 1.29f, 0}, {0.3f, 0, 0}}, {Capsule, {0, 0, 0}, standing}, true},
        {"sphere off a capsule", {Sphere, {0.81f, 0.2f, 0}, {0.3f, 0, 0}}, {Capsule, {0, 0, 0}, standing}, false},
        {"sphere on a turned box",
         {Sphere, along30 * 2.29f, {0.3f, 0, 0}},
         {Box, {0, 0, 0}, {2, 2, 4}, {0, 30, 0}},
         true},
        {"sphere off a turned box",
         {Sphere, along30 * 2.31f, {0.3f, 0, 0}},
         {Box, {0, 0, 0}, {2, 2, 4}, {0, 30, 0}},
         false},
        {"sphere by a box corner", {Sphere, Vec3{1.2f}, {0.36f, 0, 0}}, {Box, {0, 0, 0}, cube}, false},
        {"spheres", {Sphere, {0, 0, 0}, {0.5f, 0, 0}}, {Sphere, {0.99f, 0, 0}, {0.5f, 0, 0}}, true},
        {"spheres, apart", {Sphere, {0, 0, 0}, {0.5f, 0, 0}}, {Sphere, {1.01f, 0, 0}, {0.5f, 0, 0}}, false},
    };
    // The return type is spelled out because the branches return different collider classes. The
    // locals box and sphere hide the fixture's helpers of the same names.
    auto make = [&](const Shape& s, const char* name) -> Collider& {
        SceneObject& o = game.createObject(name);
        o.transform().setPosition(s.at);
        o.transform().setEulerAngles(s.euler);
        if (s.kind == Box) {
            auto& box = o.addComponent<BoxCollider>();
            box.size = s.size;
            return box;
        }
        if (s.kind == Sphere) {
            auto& sphere = o.addComponent<SphereCollider>();
            sphere.radius = s.size.x;
            return sphere;
        }
        auto& capsule = o.addComponent<CapsuleCollider>();
        capsule.radius = s.size.x;
        capsule.height = s.size.y;
        return capsule;
    };
    for (const Case& c : cases) {
        Collider& a = make(c.a, "a");
        Collider& b = make(c.b, "b");
        frame();
        const bool theirs = libraryTouches(world().backend().world(), detail::PhysicsBackend::objectOf(a),
                                           detail::PhysicsBackend::objectOf(b));
        const bool ours = world().backend().touching(a, b);
        EXPECT_EQ(ours, c.touching) << c.what;
        EXPECT_EQ(ours, theirs) << c.what;
        // The order of the arguments must not matter, and the cases list mixed pairs one way round
        // only, so each is also asked in reverse.
        EXPECT_EQ(world().backend().touching(b, a), ours) << c.what << ", the other way round";
        // Each pair is removed before the next is made, so a and b must not be used past this
        // point.
        a.object().destroy();
        b.object().destroy();
        frame();
    }
}

}  // namespace physics_test

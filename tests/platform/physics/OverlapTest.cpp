#include <btBulletCollisionCommon.h>

#include "LibraryTouch.h"
#include "PhysicsTestSupport.h"
#include "platform/physics/PhysicsBackend.h"

namespace physics_test {

std::vector<std::string> names(const std::vector<Ref<Collider>>& found) {
    std::vector<std::string> out;
    for (const auto& c : found)
        out.push_back(c->object().name());
    return out;
}

TEST_F(PhysicsTest, OverlapListsCollidersByCreationOrder) {
    // Made in an order that is neither spatial nor by shape kind or layer.
    box({3, 0, 0}, {1, 1, 1}, layers::SightObstacle, "a");
    character({-2, -1, 0}, layers::Seeker, "b");
    sphere({0, 0, 3}, 0.5f, layers::Default, "c");
    SceneObject& d = box({-3, 0, 0}, {1, 1, 1}, layers::Default, "d");
    sphere({0, 0, -1}, 0.5f, layers::FreeHider, "e");
    frame();
    EXPECT_EQ(names(Physics::OverlapSphere(game, {0, 0, 0}, 4)), (std::vector<std::string>{"a", "b", "c", "d", "e"}));

    // Switched off and on again, a collider keeps its place; the mask drops layers.
    d.setActive(false);
    frame();
    EXPECT_EQ(names(Physics::OverlapSphere(game, {0, 0, 0}, 4)), (std::vector<std::string>{"a", "b", "c", "e"}));
    d.setActive(true);
    EXPECT_EQ(names(Physics::OverlapSphere(game, {0, 0, 0}, 4)), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(names(Physics::OverlapSphere(game, {0, 0, 0}, 4, layerBit(layers::Seeker) | layerBit(layers::FreeHider))),
              (std::vector<std::string>{"b", "e"}));
    // Level geometry on a layer no other level collider has is found on it from the next frame.
    d.setLayer(layers::CaughtHider);
    frame();
    EXPECT_EQ(names(Physics::OverlapSphere(game, {0, 0, 0}, 4, layerBit(layers::CaughtHider))),
              (std::vector<std::string>{"d"}));
}

TEST_F(PhysicsTest, OverlapLeavesTriggersOutUnlessAsked) {
    SceneObject& puddle = box({0, 0, 0}, {2, 0.1f, 2}, layers::Trigger, "puddle");
    puddle.getComponent<BoxCollider>()->isTrigger = true;
    sphere({1, 0, 0}, 0.5f, layers::Default, "ball");
    frame();
    EXPECT_EQ(names(Physics::OverlapSphere(game, {0, 0, 0}, 1)), (std::vector<std::string>{"ball"}));
    EXPECT_EQ(names(Physics::OverlapSphere(game, {0, 0, 0}, 1, kAllLayers, QueryTriggers::Collide)),
              (std::vector<std::string>{"puddle", "ball"}));
}

TEST_F(PhysicsTest, TriggersMovedOrChangedBetweenQueriesAreSeenAtOnce) {
    SceneObject& zone = sphere({10, 0, 0}, 0.5f, layers::Default, "zone");
    auto& collider = *zone.getComponent<SphereCollider>();
    collider.isTrigger = true;
    frame();
    // Queries that ignore triggers come between the move and the one that lists them.
    zone.transform().setPosition({0, 0, 3});
    EXPECT_FALSE(Physics::Raycast(game, {0, 0, 0}, {0, 0, 1}, 10));
    EXPECT_TRUE(Physics::OverlapSphere(game, {0, 0, 3}, 0.1f).empty());
    EXPECT_EQ(names(Physics::OverlapSphere(game, {0, 0, 3}, 0.1f, kAllLayers, QueryTriggers::Collide)),
              (std::vector<std::string>{"zone"}));
    // No longer a trigger, moved again, and grown: the next ray sees all of it.
    zone.transform().setPosition({0, 0, 5});
    EXPECT_TRUE(Physics::OverlapSphere(game, {0, 0, 5}, 0.1f).empty());
    collider.isTrigger = false;
    collider.radius = 1.0f;
    RaycastHit hit = Physics::Raycast(game, {0, 0, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_EQ(names(Physics::OverlapSphere(game, {0, 0, 5}, 0.1f)), (std::vector<std::string>{"zone"}));
}

// Our exact sphere tests against the collision library's own contact test, shape by shape. The
// probes keep clear of the library's rounded box corners (its collision margin), where the two
// differ by design.
TEST_F(PhysicsTest, OverlapAgreesWithTheLibraryContactTest) {
    SceneObject& turned = box({0, 1, 0}, {2, 2, 4}, layers::Default, "turned box");
    turned.transform().setEulerAngles({0, 30, 0});
    sphere({10, 1, 0}, 1.0f, layers::Default, "sphere");
    SceneObject& capsule = game.createObject("capsule");
    capsule.transform().setPosition({20, 2, 0});
    capsule.transform().setEulerAngles({0, 0, 90});  // lying along x
    auto& cc = capsule.addComponent<CapsuleCollider>();
    cc.radius = 0.5f;
    cc.height = 3.0f;
    SceneObject& ramp = game.createObject("ramp");
    ramp.transform().setPosition({30, 0, 0});
    ramp.addComponent<MeshCollider>().setTriangles({{-2, 0, -2}, {2, 0, -2}, {2, 2, 2}, {-2, 2, 2}},
                                                   {0, 1, 2, 0, 2, 3});
    frame();

    const Vec3 alongBox = math::euler({0, 30, 0}) * Vec3{0, 0, 1};
    const Vec3 acrossBox = math::euler({0, 30, 0}) * Vec3{1, 0, 0};
    const Vec3 rampUp = glm::normalize(Vec3{0, 2, -2});
    struct Case {
        const char* shape;
        Vec3 centre;
        float radius;
        bool touching;
    };
    const Case cases[] = {
        {"turned box", Vec3{0, 1, 0} + alongBox * 2.9f, 1.0f, true},   // 0.1 into the end face
        {"turned box", Vec3{0, 1, 0} + alongBox * 3.1f, 1.0f, false},  // 0.1 short of it
        {"turned box", Vec3{0, 1, 0} + acrossBox * 1.95f, 1.0f, true},
        {"turned box", Vec3{0, 1, 0} + acrossBox * 2.05f, 1.0f, false},
        {"turned box", Vec3{0, 1, 0}, 0.2f, true},  // wholly inside
        {"sphere", {12.9f, 1, 0}, 2.0f, true},
        {"sphere", {13.1f, 1, 0}, 2.0f, false},
        {"capsule", {20, 2, 1.4f}, 1.0f, true},  // beside the middle
        {"capsule", {20, 2, 1.6f}, 1.0f, false},
        {"capsule", {22.4f, 2, 0}, 1.0f, true},  // beyond a cap
        {"capsule", {22.6f, 2, 0}, 1.0f, false},
        {"ramp", Vec3{30, 1, 0} + rampUp * 0.45f, 0.5f, true},
        {"ramp", Vec3{30, 1, 0} + rampUp * 0.55f, 0.5f, false},
        {"ramp", Vec3{30, 1, 0} - rampUp * 0.45f, 0.5f, true},  // under it: both faces count
    };
    for (const Case& c : cases) {
        const bool ours = !Physics::OverlapSphere(game, c.centre, c.radius).empty();

        btSphereShape probeShape(c.radius);
        btCollisionObject probe;
        probe.setCollisionShape(&probeShape);
        probe.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(c.centre.x, c.centre.y, c.centre.z)));
        SceneObject* target = game.findObject(c.shape);
        ASSERT_NE(target, nullptr);
        btCollisionObject* theirs = detail::PhysicsBackend::objectOf(*target->getComponent<Collider>());
        ASSERT_NE(theirs, nullptr);
        const bool touching = libraryTouches(world().backend().world(), &probe, theirs);
        EXPECT_EQ(ours, c.touching) << c.shape << " at (" << c.centre.x << ", " << c.centre.y << ", " << c.centre.z
                                    << ")";
        EXPECT_EQ(ours, touching) << c.shape << " at (" << c.centre.x << ", " << c.centre.y << ", " << c.centre.z
                                  << ") r " << c.radius;
    }
}

}  // namespace physics_test

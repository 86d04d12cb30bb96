#include "PhysicsTestSupport.h"

namespace physics_test {

class MoverTest : public PhysicsTest {
protected:
    void SetUp() override { box({0, -0.5f, 0}, {40, 1, 40}, layers::Default, "floor"); }
    // Walks `steps` frames of `perFrame`, with the game's gravity move after each.
    void walk(CharacterMover& m, Vec3 perFrame, int steps) {
        for (int i = 0; i < steps; ++i) {
            m.Move(perFrame);
            m.Move({0, -0.2f, 0});
            frame();
        }
    }
};

TEST_F(MoverTest, FallsOntoTheFloorAndRestsThere) {
    SceneObject& c = character({0, 3, 0});
    auto& m = *c.getComponent<CharacterMover>();
    frame();
    // Gravity that is never reset, as the player's movement does: late frames move metres at once.
    float vy = 0;
    for (int i = 0; i < 600; ++i) {
        vy -= 9.81f / 60.0f;
        m.Move({0, vy / 60.0f, 0});
        frame();
    }
    EXPECT_TRUE(m.isGrounded());
    EXPECT_NEAR(c.transform().position().y, 0.0f, 0.02f);
    EXPECT_LT(vy / 60.0f, -1.5f) << "the last move asked for more than the capsule's height";
}

TEST_F(MoverTest, SlidesAlongAWallItWalksInto) {
    box({0, 1, 3}, {20, 2, 1}, layers::SightObstacle, "wall");  // face at z = 2.5
    SceneObject& c = character({0, 0, 0});
    auto& m = *c.getComponent<CharacterMover>();
    frame();
    walk(m, Vec3{1, 0, 1} * 0.1f, 60);  // diagonally into the wall
    const Vec3 p = c.transform().position();
    EXPECT_NEAR(p.z, 2.0f, 0.03f) << "stopped at the wall, one radius from it";
    EXPECT_GT(p.x, 5.0f) << "kept going along it";
    EXPECT_NEAR(p.y, 0.0f, 0.02f);
    EXPECT_TRUE(m.isGrounded());
}

TEST_F(MoverTest, ClimbsASmallStepButNotATallOne) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    const Case cases[] = {{0.2f, true}, {0.3f, true}, {0.6f, false}, {1.0f, false}};
    float lane = -15;
    for (const Case& c : cases) {
        box({lane, c.stepHeight * 0.5f, 5}, {2, c.stepHeight, 4}, layers::Default, "step");  // from z = 3
        SceneObject& o = character({lane, 0, 0});
        auto& m = *o.getComponent<CharacterMover>();
        frame();
        walk(m, {0, 0, 0.1f}, 40);
        const Vec3 p = o.transform().position();
        if (c.climbs) {
            EXPECT_NEAR(p.y, c.stepHeight, 0.03f) << c.stepHeight;
            EXPECT_GT(p.z, 3.5f) << c.stepHeight;
        } else {
            EXPECT_NEAR(p.y, 0.0f, 0.03f) << c.stepHeight;
            EXPECT_NEAR(p.z, 2.5f, 0.03f) << c.stepHeight;
        }
        lane += 8;
    }
}

TEST_F(MoverTest, CharactersBlockEachOtherWithoutPushingThroughWalls) {
    box({0, 1, 3}, {20, 2, 1}, layers::Default, "wall");                          // face at z = 2.5
    SceneObject& pinned = character({0, 0, 1.99f}, layers::FreeHider, "pinned");  // against the wall
    SceneObject& pusher = character({0, 0, -2}, layers::Player, "pusher");
    auto& m = *pusher.getComponent<CharacterMover>();
    frame();
    walk(m, {0, 0, 0.2f}, 60);
    EXPECT_NEAR(pinned.transform().position().z, 1.99f, 1e-5f) << "never pushed";
    EXPECT_NEAR(pusher.transform().position().z, 0.99f, 0.03f) << "stops at the other capsule";

    // A trigger does not block, and a layer that does not meet the player's passes through.
    SceneObject& puddle = box({0, 0.5f, -4}, {4, 1, 1}, layers::Trigger, "puddle");
    puddle.getComponent<BoxCollider>()->isTrigger = true;
    pinned.setLayer(layers::Trigger);
    walk(m, {0, 0, -0.2f}, 40);
    EXPECT_LT(pusher.transform().position().z, -6.0f);
}

TEST_F(MoverTest, ACharacterPlacedInTheWayThisFrameBlocksAtOnce) {
    SceneObject& other = character({10, 0, 0}, layers::FreeHider, "other");
    SceneObject& walker = character({0, 0, -2}, layers::Player, "walker");
    frame();
    other.transform().setPosition({0, 0, 0});
    // A query that reads the scene comes between the teleport and the move.
    EXPECT_EQ(Physics::OverlapSphere(game, {0, 1, 0}, 0.1f).size(), 1u);
    walker.getComponent<CharacterMover>()->Move({0, 0, 3});
    EXPECT_NEAR(walker.transform().position().z, -1.0f, 0.03f) << "stops at the other capsule";
}

TEST_F(MoverTest, ATeleportIntoGeometryIsPushedBackOut) {
    box({0, 1, 5}, {4, 2, 4}, layers::Default, "block");  // x in [-2, 2]
    SceneObject& c = character({0, 0, 0});
    auto& m = *c.getComponent<CharacterMover>();
    frame();
    for (float depth : {0.3f, 0.005f}) {  // into the block's side; the shallow one by a few millimetres
        c.transform().setPosition({-2.5f + depth, 0, 5});
        m.Move({0, -0.01f, 0});
        EXPECT_LE(c.transform().position().x, -2.5f + 1e-3f) << depth;
        EXPECT_NEAR(c.transform().position().z, 5.0f, 0.05f) << depth;
    }
}

// A character standing still asks for the same fall every frame, which is answered from the
// last one while nothing near it changes; whatever changes under it must end that.
TEST_F(MoverTest, AStandingCharacterFollowsChangesUnderIt) {
    struct Case {
        const char* change;
        bool loose;  // moved before: a collider of its own, not part of the merged level
        void (*apply)(SceneObject& platform);
        float feetAfter;  // the floor is at 0, the platform's top at 1
    };
    const Case cases[] = {
        {"destroyed", false, [](SceneObject& p) { p.destroy(); }, 0.0f},
        {"destroyed", true, [](SceneObject& p) { p.destroy(); }, 0.0f},
        {"made a trigger", true, [](SceneObject& p) { p.getComponent<BoxCollider>()->isTrigger = true; }, 0.0f},
        {"slid away", true,
         [](SceneObject& p) {
             p.transform().setPosition(p.transform().position() + Vec3{3, 0, 0});
         },
         0.0f},
        {"lowered", true,
         [](SceneObject& p) {
             p.transform().setPosition(p.transform().position() - Vec3{0, 0.1f, 0});
         },
         0.9f},
        {"made lower", true,
         [](SceneObject& p) {
             p.getComponent<BoxCollider>()->size = {1.5f, 0.8f, 1.5f};
         },
         0.9f},
    };
    float lane = -16;
    for (const Case& c : cases) {
        SceneObject& platform = box({lane, 0.5f, 0}, {1.5f, 1, 1.5f}, layers::Default, "platform");
        SceneObject& o = character({lane, 1, 0});
        auto& m = *o.getComponent<CharacterMover>();
        frame();
        if (c.loose) platform.transform().setPosition({lane + 0.01f, 0.5f, 0});
        walk(m, {0, 0, 0}, 10);
        ASSERT_TRUE(m.isGrounded()) << c.change << c.loose;
        ASSERT_NEAR(o.transform().position().y, 1.0f, 0.02f) << c.change << c.loose;
        c.apply(platform);
        walk(m, {0, 0, 0}, 30);
        EXPECT_NEAR(o.transform().position().y, c.feetAfter, 0.02f) << c.change << c.loose;
        EXPECT_TRUE(m.isGrounded()) << c.change << c.loose;
        lane += 8;
    }
}

}  // namespace physics_test

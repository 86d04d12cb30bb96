#include "PhysicsTestSupport.h"

namespace physics_test {

TEST_F(PhysicsTest, RayHitsAWallOnlyWhenItsLayerIsInTheMask) {
    SceneObject& wall = box({0, 1, 5}, {4, 2, 0.5f}, layers::SightObstacle, "wall");
    frame();
    RaycastHit hit = Physics::Raycast(game, {0, 1, 0}, {0, 0, 1}, 10, layerBit(layers::SightObstacle));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 4.75f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.75f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(&hit.collider->object(), &wall);
    EXPECT_FALSE(Physics::Raycast(game, {0, 1, 0}, {0, 0, 1}, 10, kAllLayers & ~layerBit(layers::SightObstacle)));
    EXPECT_FALSE(Physics::Raycast(game, {0, 1, 0}, {0, 0, 1}, 4.7f, kAllLayers));
}

}  // namespace physics_test

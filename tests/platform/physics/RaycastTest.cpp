/*
 * Checks what single rays and fans of rays report against distances worked out by hand, against a
 * separate slab calculation and against each other. A test places its colliders and steps a frame
 * before casting, except where it checks that a change is seen without one. The two random tests
 * use fixed seeds and count their hits, so that they cannot pass by comparing nothing but misses.
 * Fans are checked against single rays, which the slab test in turn holds to plain geometry.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "PhysicsTestSupport.h"

namespace physics_test {

TEST_F(PhysicsTest, RayHitsAWallOnlyWhenItsLayerIsInTheMask) {
    SceneObject& wall = box({0, 1, 5}, {4, 2, 0.5f}, layers::SightObstacle, "wall");
    frame();
    RaycastHit hit = Physics::Raycast(game, {0, 1, 0}, {0, 0, 1}, 10, layerBit(layers::SightObstacle));
    ASSERT_TRUE(hit);
    // The wall is centred at z 5 and 0.5 deep, so its near face is at 4.75; the reach of 4.7
    // further down stops 0.05 short of it.
    EXPECT_NEAR(hit.distance, 4.75f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.75f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(&hit.collider->object(), &wall);
    EXPECT_FALSE(Physics::Raycast(game, {0, 1, 0}, {0, 0, 1}, 10, kAllLayers & ~layerBit(layers::SightObstacle)));
    EXPECT_FALSE(Physics::Raycast(game, {0, 1, 0}, {0, 0, 1}, 4.7f, kAllLayers)) << "the wall is out of reach";
}

TEST_F(PhysicsTest, RaySeesEachShapeAndSkipsTriggers) {
    // One shape per lane along +z, each with its front surface at z = 5.
    box({0, 1, 5.5f}, {1, 1, 1}, layers::Default, "box");
    sphere({3, 1, 5.5f}, 0.5f, layers::Default, "sphere");
    SceneObject& capsule = game.createObject("capsule");
    capsule.transform().setPosition({6, 1, 5.5f});
    // The height stays at its default, since the ray passes through the capsule's centre at y 1
    // and only the radius sets the distance: 5.5 - 0.5 = 5.
    capsule.addComponent<CapsuleCollider>().radius = 0.5f;
    SceneObject& mesh = game.createObject("mesh");
    mesh.transform().setPosition({9, 0, 5});
    // The triangle lies flat in its own z 0 plane, so its front is the object's z of 5. At the
    // ray's height of 1 it is still about 1.33 wide.
    mesh.addComponent<MeshCollider>().setTriangles({{-1, 0, 0}, {1, 0, 0}, {0, 3, 0}}, {0, 1, 2});
    SceneObject& trigger = box({12, 1, 5.5f}, {1, 1, 1}, layers::Trigger, "trigger");
    trigger.getComponent<BoxCollider>()->isTrigger = true;
    box({12, 1, 8.5f}, {1, 1, 1}, layers::Default, "behind trigger");
    frame();

    struct Case {
        float x;
        const char* name;
        float distance;
    };
    const Case cases[] = {
        {0, "box", 5}, {3, "sphere", 5}, {6, "capsule", 5}, {9, "mesh", 5}, {12, "behind trigger", 8}};
    for (const Case& c : cases) {
        // The direction has length 2 on purpose: distances must come out in world units, 5 for the
        // near lanes and not 2.5 steps of the direction.
        RaycastHit hit = Physics::Raycast(game, {c.x, 1, 0}, {0, 0, 2}, 20);
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit.collider->object().name(), c.name);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f) << c.name;
    }
}

TEST_F(PhysicsTest, RayFromInsideABoxHitsWhereItLeaves) {
    box({0, 1, 0}, {2, 2, 2});
    SceneObject& moving = box({10, 1, 0}, {2, 2, 2});
    frame();
    moving.transform().setPosition({10, 1, 0.5f});  // seen moving: a shape of its own from now on
    frame();
    for (float x : {0.0f, 10.0f}) {
        RaycastHit hit = Physics::Raycast(game, {x, 1, 0}, {0, 0, 1}, 5);
        ASSERT_TRUE(hit) << x;
        // The resting box ends at z 1; the other was moved by 0.5 and ends at z 1.5.
        EXPECT_NEAR(hit.point.z, x == 0 ? 1.0f : 1.5f, 1e-4f) << x;
        // The face the ray leaves by points along +z, so its own outward normal would give a
        // positive dot product here.
        EXPECT_LT(glm::dot(hit.normal, Vec3{0, 0, 1}), 0) << "the normal faces back against the ray";
    }
}

TEST_F(PhysicsTest, RayRightAfterATeleportSeesTheNewPose) {
    SceneObject& walker = character({0, 0, 20});
    frame();
    // No frame runs between this move and the ray. With the old pose the walker would still be at
    // z 20, beyond the reach of 10; at z 5 its rounded side, 0.5 from the axis, is met at 4.5.
    walker.transform().setPosition({0, 0, 5});
    RaycastHit hit = Physics::Raycast(game, {0, 1, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    // A level box added and placed this frame is seen before any physics phase, too.
    SceneObject& late = box({0, 0, 0}, {1, 1, 1}, layers::Default, "late");
    late.transform().setPosition({3, 1, 3});
    EXPECT_TRUE(Physics::Raycast(game, {0, 1, 3}, {1, 0, 0}, 10));
}

// Horizontal rays through a level of random axis-aligned boxes give the same answer as a slab
// test done here in double precision, to 1 mm. A ray that passes within 1 mm of a box edge is
// left out: there either answer is right.
TEST_F(PhysicsTest, RaysMatchAnAnalyticSlabTest) {
    struct Aabb {
        glm::dvec3 lo, hi;
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-19, 19), extent(0.3f, 3.0f), height(0.5f, 3.0f);
    std::vector<Aabb> boxes;
    // The floor is not added to boxes: its top is at y 0, and the level rays below start at y 0.05
    // or higher, so they cannot meet it.
    box({0, -0.5f, 0}, {40, 1, 40}, layers::Default, "floor");
    for (int i = 0; i < 150; ++i) {
        const Vec3 size{extent(rng), height(rng), extent(rng)};
        const Vec3 centre{pos(rng), size.y * 0.5f, pos(rng)};
        box(centre, size, i % 3 == 0 ? layers::SightObstacle : layers::Default);
        boxes.push_back({glm::dvec3(centre - size * 0.5f), glm::dvec3(centre + size * 0.5f)});
    }
    frame();

    // The nearest entry along the ray, and whether any box is grazed (within eps of its rim).
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Returns the distance to the first box entered within maxT, or infinity for a miss. Grazing
    // is set if any box is grazed, even one behind the nearest hit, so a few clear rays are
    // dropped as well.
    auto slab = [&](glm::dvec3 o, glm::dvec3 d, double maxT, bool& grazing) {
        double best = kInf;
        grazing = false;
        for (const Aabb& b : boxes) {
            // Clips the ray to the box one axis at a time: t0 is the last entry and t1 the first
            // exit, and the ray is inside only while t0 <= t1. Entries at 2 and 4 with exits at 9
            // and 6 give 4; entries at 2 and 7 with the same exits give a miss. A positive grow
            // widens the box on every side, a negative one shrinks it.
            auto enter = [&](double grow) {
                double t0 = -kInf, t1 = kInf;
                for (int k = 0; k < 3; ++k) {
                    const double lo = b.lo[k] - grow, hi = b.hi[k] + grow;
                    // These rays have no y component, and dividing by zero could give NaN. A ray
                    // parallel to a slab either stays within it, which sets no limit, or never
                    // meets the box.
                    if (std::fabs(d[k]) < 1e-12) {
                        if (o[k] < lo || o[k] > hi) return kInf;
                        continue;
                    }
                    double a = (lo - o[k]) / d[k], c = (hi - o[k]) / d[k];
                    if (a > c) std::swap(a, c);
                    t0 = std::max(t0, a);
                    t1 = std::min(t1, c);
                }
                return t0 <= t1 && t0 >= 0 && t0 <= maxT ? t0 : kInf;
            };
            const double t = enter(0);
            best = std::min(best, t);
            // If the box grown by 1 mm is hit and the shrunk one is not, the ray runs along the
            // rim, or the box begins right at the end of the reach.
            if (std::isfinite(enter(1e-3)) != std::isfinite(enter(-1e-3))) grazing = true;
        }
        return best;
    };

    // Boxes are at most 3 high, so rays starting above that pass over all of them and supply sure
    // misses.
    std::uniform_real_distribution<double> angle(0, 2 * M_PI), start(-19.5, 19.5), y(0.05, 3.2);
    int compared = 0, hits = 0, mismatched = 0;
    for (int i = 0; i < 3000; ++i) {
        const glm::dvec3 o{start(rng), y(rng), start(rng)};
        const double a = angle(rng);
        const glm::dvec3 d{std::cos(a), 0, std::sin(a)};
        bool inside = false;
        for (const Aabb& b : boxes)
            inside = inside || (glm::all(glm::greaterThan(o, b.lo - 1e-3)) && glm::all(glm::lessThan(o, b.hi + 1e-3)));
        if (inside) continue;  // from inside a box the ray meets the far face; not what this checks
        bool grazing = false;
        const double expected = slab(o, d, 30, grazing);
        if (grazing) continue;
        ++compared;
        RaycastHit hit = Physics::Raycast(game, Vec3(o), Vec3(d), 30, layerBit(0) | layerBit(layers::SightObstacle));
        const bool expectHit = std::isfinite(expected);
        hits += expectHit;
        // The distance is compared only when a hit is expected, as a miss has infinity for its
        // expected value.
        if (hit.hit != expectHit || (expectHit && std::fabs(hit.distance - expected) > 1e-3)) {
            ++mismatched;
            ADD_FAILURE() << "ray " << i << ": expected " << expected << ", got " << (hit.hit ? hit.distance : -1);
            if (mismatched > 5) break;
        }
    }
    // Rays that start inside a box or graze one are skipped, so this makes sure that enough of the
    // 3000 remain.
    EXPECT_GT(compared, 2000);
    EXPECT_GT(hits, compared / 2) << "most rays should meet a box";
    EXPECT_EQ(mismatched, 0);
}

// A fan of rays finds, ray by ray, what single rays find: the same collider at the same
// distance, among turned boxes, boxes that moved, characters and triggers, with a mask.
TEST_F(PhysicsTest, RayFanFindsWhatSingleRaysFind) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-12, 12), extent(0.3f, 2.5f), turn(0, 360), unit(-1, 1);
    box({0, -0.5f, 0}, {30, 1, 30}, layers::Default, "floor");
    std::vector<SceneObject*> movers;
    for (int i = 0; i < 60; ++i) {
        SceneObject& b = box({pos(rng), 1, pos(rng)}, {extent(rng), 2, extent(rng)},
                             i % 2 ? layers::SightObstacle : layers::Default);
        b.transform().setEulerAngles({0, turn(rng), 0});
        if (i % 10 == 0) movers.push_back(&b);
    }
    for (int i = 0; i < 8; ++i)
        character({pos(rng), 0, pos(rng)}, i % 2 ? layers::Player : layers::SightObstacle);
    // This trigger is on a layer the mask lets through, so only its being a trigger keeps the rays
    // from stopping at it.
    box({0, 1, 0}, {3, 3, 3}, layers::SightObstacle, "trigger").getComponent<BoxCollider>()->isTrigger = true;
    frame();
    for (SceneObject* m : movers)
        m->transform().translate({0.3f, 0, 0});  // shapes of their own now
    frame();

    const LayerMask mask = layerBit(layers::SightObstacle) | layerBit(layers::Player);
    int hits = 0;
    for (int f = 0; f < 40; ++f) {
        const Vec3 origin{pos(rng), 1.2f, pos(rng)};
        std::vector<Vec3> dirs;
        // Directions are left at uneven lengths, so fan and single ray must treat length alike;
        // the small y keeps the rays shallow.
        for (int i = 0; i < 50; ++i)
            dirs.push_back({unit(rng), unit(rng) * 0.2f, unit(rng)});
        std::vector<RaycastHit> fan(dirs.size());
        Physics::RaycastFan(game, origin, dirs, 8, mask, fan);
        for (std::size_t i = 0; i < dirs.size(); ++i) {
            const RaycastHit one = Physics::Raycast(game, origin, dirs[i], 8, mask);
            // Stops the test on a disagreement, because the collider and distance checks below
            // need both to be hits.
            ASSERT_EQ(fan[i].hit, one.hit) << "fan " << f << " ray " << i;
            if (!one) continue;
            ++hits;
            EXPECT_EQ(fan[i].collider.get(), one.collider.get()) << "fan " << f << " ray " << i;
            EXPECT_NEAR(fan[i].distance, one.distance, 1e-4f);
            EXPECT_NEAR(glm::distance(fan[i].point, one.point), 0.0f, 1e-4f);
            EXPECT_GT(glm::dot(fan[i].normal, one.normal), 0.999f) << "fan " << f << " ray " << i;
        }
    }
    EXPECT_GT(hits, 500) << "most rays should meet something";
}

TEST_F(PhysicsTest, RayFanGivesEqualDistancesToTheOldestCollider) {
    // Both front faces at z 4.5; the newer, bigger box is the nearer one to the origin overall.
    box({0, 1, 5}, {1, 1, 1}, layers::Default, "older");
    box({0, 1, 5.5f}, {4, 4, 2}, layers::Default, "newer");
    frame();
    // The first two rays reach z 4.5 at x 0 and 0.225, where both boxes have a face. The third
    // gets there at x 1.5, outside the older box's half width of 0.5 but inside the newer one's 2.
    const std::vector<Vec3> dirs{{0, 0, 1}, {0.05f, 0, 1}, {1.5f, 0, 4.5f}};
    std::vector<RaycastHit> fan(dirs.size());
    Physics::RaycastFan(game, {0, 1, 0}, dirs, 10, kAllLayers, fan);
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        ASSERT_TRUE(fan[i]) << i;
        EXPECT_EQ(fan[i].collider->object().name(), i < 2 ? "older" : "newer") << i;
        EXPECT_NEAR(fan[i].point.z, 4.5f, 1e-4f) << i;
    }
}

TEST_F(PhysicsTest, RayFanWithMeshesEmptyRaysAndNoReach) {
    SceneObject& mesh = game.createObject("mesh");
    mesh.transform().setPosition({0, 0, 4});
    mesh.addComponent<MeshCollider>().setTriangles({{-2, 0, 0}, {2, 0, 0}, {0, 3, 0}}, {0, 1, 2});
    box({3, 1, 4}, {1, 2, 1}, layers::Default, "box");
    frame();
    // The third ray is at x 2.4 when it crosses the triangle's plane, past its edge, and enters
    // the box by the side at x 2.5. The last points away from everything.
    const std::vector<Vec3> dirs{{0, 0, 1}, {0, 0, 0}, {0.6f, 0, 1}, {0, 0, -1}};
    std::vector<RaycastHit> fan(dirs.size());
    Physics::RaycastFan(game, {0, 1, 0}, dirs, 10, kAllLayers, fan);
    ASSERT_TRUE(fan[0]);
    EXPECT_EQ(fan[0].collider->object().name(), "mesh");
    EXPECT_NEAR(fan[0].distance, 4, 1e-4f);
    EXPECT_FALSE(fan[1]) << "a ray with no direction hits nothing";
    ASSERT_TRUE(fan[2]);
    EXPECT_EQ(fan[2].collider->object().name(), "box");
    EXPECT_FALSE(fan[3]);

    // The answers still hold the hits of the call above, so a fan with no reach has to clear them,
    // not just return early.
    Physics::RaycastFan(game, {0, 1, 0}, dirs, 0, kAllLayers, fan);
    EXPECT_TRUE(std::none_of(fan.begin(), fan.end(), [](const RaycastHit& h) { return h.hit; })) << "no reach";
    std::vector<RaycastHit> two(2);
    Physics::RaycastFan(game, {0, 1, 0}, dirs, 10, kAllLayers, two);
    EXPECT_TRUE(two[0]) << "as many rays as the answer holds";
}

}  // namespace physics_test

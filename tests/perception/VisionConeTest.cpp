// The capture cone: its angle sweep and fan, the rim clipped by walls, and the hand-over of the
// hiders it sees to their capture.

#include <cmath>

#include "PerceptionFixture.h"

using platform::Vec3;

namespace {

struct VisionConeTest : PerceptionFixture {
    /// A cone on a plain object at the origin, a little above the ground, facing `yaw`.
    VisionCone& bareCone(float angle, int precision, float range, float yaw = 0) {
        platform::SceneObject& o = game->createObject("Cone");
        o.transform().setPosition({0, 0.05f, 0});
        o.transform().setEulerAngles({0, yaw, 0});
        auto& cone = o.addComponent<VisionCone>();
        cone.visionAngle = angle;
        cone.precision = precision;
        cone.visionRange = range;
        cone.obstacleMask = rig::kSightObstacles;
        cone.visionMask = rig::kHiders;
        cone.coneMaterial = VisionCone::makeConeMaterial(app::prefabs::kPinkCone);
        cone.sortingOrder = 3;
        return cone;
    }
};

TEST_F(VisionConeTest, SweepAndFanFollowTheAngleAndPrecision) {
    struct Case {
        const char* name;
        float angle;
        int precision;
        int rimCount;
        float first, last;
    };
    // At 45 the half angle is cut from 22.5 to 22. The step is 45 / 60 = 0.75, so 59 rays run from
    // -22 to 21.5; one more would land on 22.25, past the half angle. At 30 with precision 1 the
    // step of 30 is cut to 15, which leaves -15, 0 and 15. Below one degree the half angle becomes
    // 0 and a single ray remains.
    const Case cases[] = {
        {"defaults", 30, 60, 61, -15, 15},
        {"precision 1: the step is clamped to the half angle", 30, 1, 3, -15, 15},
        {"45 degrees: half angle 22 and an asymmetric rim", 45, 60, 59, -22, 21.5f},
        {"a cone under a degree still has its apex ray", 0.8f, 60, 1, 0, 0},
        {"precision 0", 30, 0, 3, -15, 15},
        {"no angle", 0, 60, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> angles = VisionCone::sweepAngles(c.angle, c.precision);
        ASSERT_EQ(static_cast<int>(angles.size()), c.rimCount);
        EXPECT_FLOAT_EQ(angles.front(), c.first);
        EXPECT_FLOAT_EQ(angles.back(), c.last);
        // Even spacing is checked from the two ends: 30 degrees over 60 gaps is 0.5. The guard
        // skips the single-ray sweeps, which have no second angle to read.
        if (c.rimCount > 2) {
            EXPECT_FLOAT_EQ(angles[1] - angles[0], (c.last - c.first) / static_cast<float>(c.rimCount - 1));
        }

        VisionCone& cone = bareCone(c.angle, c.precision, 5);
        step();
        const platform::Mesh& mesh = *cone.mesh;
        // Vertex 0 is the apex and ray s owns vertex s + 1, the offset the loops below rely on.
        ASSERT_EQ(mesh.vertexCount(), c.rimCount + 1);
        EXPECT_EQ(mesh.vertices()[0], Vec3{0});
        for (int s = 0; s < c.rimCount; ++s) {
            const Vec3 v = mesh.vertices()[static_cast<std::size_t>(s + 1)];
            EXPECT_NEAR(v.x, VisionCone::rimVertex(angles[static_cast<std::size_t>(s)], 5).x, 1e-5f);
            EXPECT_NEAR(v.z, VisionCone::rimVertex(angles[static_cast<std::size_t>(s)], 5).z, 1e-5f);
            EXPECT_EQ(v.y, 0.0f);
        }
        for (const Vec3& n : mesh.normals())
            EXPECT_EQ(n, (Vec3{0, 1, 0}));
        for (const platform::Vec2& uv : mesh.uvs())
            EXPECT_EQ(uv, platform::Vec2{0});
        const auto& tri = mesh.triangles();
        // A fan of n rays has n - 1 triangles, so 61 rays give 180 indices and a single ray gives
        // an empty index list.
        ASSERT_EQ(static_cast<int>(tri.size()), 3 * (c.rimCount - 1));
        for (int s = 1; s < c.rimCount; ++s) {
            const std::size_t i = static_cast<std::size_t>(3 * (s - 1));
            // The sweep runs from +x to -x, so naming the later ray before the earlier one turns
            // the normal up. Swapping the two rim indices would make the cross product below point
            // down.
            EXPECT_EQ(tri[i], 0u);
            EXPECT_EQ(tri[i + 1], static_cast<std::uint32_t>(s + 1));
            EXPECT_EQ(tri[i + 2], static_cast<std::uint32_t>(s));
            // Seen from above: the fan lies face up on the ground.
            const Vec3 a = mesh.vertices()[tri[i]], b = mesh.vertices()[tri[i + 1]], d = mesh.vertices()[tri[i + 2]];
            EXPECT_GT(glm::cross(b - a, d - a).y, 0.0f);
        }
        cone.object().destroy();
    }
}

TEST_F(VisionConeTest, TheRimNegativeSideLiesTowardsPlusX) {
    // Angles count against the x axis: at range 5 the ray at -15 ends near x = 5 * sin(15) = 1.29,
    // not -1.29. Code that picks rim vertices by side has to keep this mirrored sign.
    const Vec3 right = VisionCone::rimVertex(-15, 5);
    const Vec3 ahead = VisionCone::rimVertex(0, 5);
    EXPECT_GT(right.x, 0);
    EXPECT_NEAR(ahead.x, 0, 1e-5f);
    EXPECT_NEAR(ahead.z, 5, 1e-5f);
    EXPECT_LT(VisionCone::rimVertex(15, 5).x, 0);
}

TEST_F(VisionConeTest, RendererIsSetUpOnceAndClippingMovesOnlyTheVertices) {
    VisionCone& cone = bareCone(30, 60, 5);
    step();
    ASSERT_TRUE(cone.renderer);
    const platform::MeshRenderer& r = *cone.renderer;
    EXPECT_EQ(&r.object(), &cone.object());
    EXPECT_EQ(r.mesh, cone.mesh);
    EXPECT_EQ(r.material, cone.coneMaterial);
    EXPECT_TRUE(r.material->blended());
    EXPECT_FALSE(r.material->lit);
    EXPECT_EQ(r.sortingOrder, 3);
    EXPECT_FALSE(r.castShadows);
    EXPECT_FALSE(r.receiveShadows);

    // Both versions are read after the step that builds the mesh, so later changes stand apart
    // from the setup. Clipping has to leave the layout version alone, since the triangles keep
    // their indices while the positions move.
    const std::uint64_t layout = cone.mesh->layoutVersion();
    const std::uint64_t positions = cone.mesh->positionsVersion();
    step(3);
    EXPECT_EQ(cone.mesh->positionsVersion(), positions) << "a headless game draws no fan to clip";
    for (int i = 0; i < 3; ++i)
        cone.clipFan(cone.visionRange);
    EXPECT_EQ(cone.mesh->layoutVersion(), layout);
    EXPECT_GT(cone.mesh->positionsVersion(), positions);
    EXPECT_EQ(cone.mesh->vertexCount(), 62);
}

TEST_F(VisionConeTest, RimVerticesStopAtTheWallTheirRaysHit) {
    // A wall 0.8 wide whose face is 2 units in front of a cone of range 5: the rays within
    // atan(0.4 / 2) = 11.3 degrees of the middle hit it.
    struct Case {
        const char* name;
        float yaw;
        int wallLayer;
        bool clips;
    };
    const Case cases[] = {
        {"facing +z", 0, platform::layers::SightObstacle, true},
        {"turned: the rays follow the cone's orientation", 90, platform::layers::SightObstacle, true},
        {"turned the other way", -135, platform::layers::SightObstacle, true},
        {"a box off the obstacle mask", 0, platform::layers::Default, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VisionCone& cone = bareCone(30, 60, 5, c.yaw);
        // The mesh is in the cone's local space, so the same expected vertices serve for the
        // turned cases as well. The wall has to turn with the cone: its centre is 2.25 ahead and
        // it is 0.5 deep, which puts the near face at z = 2 in the cone's frame.
        const platform::Quat turn = platform::math::euler({0, c.yaw, 0});
        platform::SceneObject& wall =
            rig::box(*game, Vec3{0, 0.05f, 0} + turn * Vec3{0, 0.5f, 2.25f}, {0.8f, 1, 0.5f}, c.wallLayer, c.yaw);
        step(2);
        cone.clipFan(cone.visionRange);  // what a drawing game's frames do
        const std::vector<float> angles = VisionCone::sweepAngles(30, 60);
        int clipped = 0;
        for (std::size_t s = 0; s < angles.size(); ++s) {
            const Vec3 v = cone.mesh->vertices()[s + 1];
            // A ray at angle a crosses the face at x = 2 * tan(a). At 11 degrees that is 0.389,
            // within the half width of 0.4; at 11.5 it is 0.407 and the ray passes the edge.
            const bool hits = c.clips && std::abs(2 * std::tan(angles[s] * platform::kDegToRad)) < 0.4f;
            if (hits) {
                ++clipped;
                EXPECT_NEAR(v.z, 2.0f, 1e-3f) << "angle " << angles[s];
                EXPECT_NEAR(glm::length(v), 2.0f / std::cos(angles[s] * platform::kDegToRad), 1e-3f);
            } else {
                EXPECT_NEAR(glm::length(v), 5.0f, 1e-4f) << "angle " << angles[s];
            }
            EXPECT_TRUE(cone.mesh->bounds().contains(v, 1e-4f));
        }
        EXPECT_EQ(clipped, c.clips ? 45 : 0);  // -11 .. 11 by halves
        // Clipping is redone each time: with the wall gone the rim is whole again.
        wall.destroy();
        step(2);
        cone.clipFan(cone.visionRange);
        for (std::size_t s = 1; s < cone.mesh->vertices().size(); ++s)
            EXPECT_NEAR(glm::length(cone.mesh->vertices()[s]), 5.0f, 1e-4f);
        cone.object().destroy();
        step();
    }
}

TEST_F(VisionConeTest, HidersInSightAreCaughtWithThisConesSeekerTheOthersOnlyMarked) {
    // Seen from the origin, the first hider is about 7 degrees off +z and its line crosses z = 2.5
    // at x = 0.31, clear of the wall that spans -1.0 to -0.2. The second one's line crosses at x =
    // -0.4 and is blocked. The third stands 40 degrees off, outside the cone.
    Character& seeker = placeSeeker({0, 0, 0});
    Character& inSight = placeHider({0.5f, 0, 4});
    Character& behindWall = placeHider({-0.8f, 0, 5});
    Character& aside = placeHider(bearing({0, 0, 0}, 40, 4));
    rig::box(*game, {-0.6f, 1, 2.5f}, {0.8f, 2, 0.3f});
    step(2);

    const VisionCone& cone = coneOf(seeker);
    EXPECT_EQ(cone.seeker.get(), &seeker);
    EXPECT_TRUE(holds(cone.visibleTargets, inSight));
    EXPECT_EQ(cone.visibleTargets.size(), 1u);
    EXPECT_TRUE(inSight.inCaptureCone);
    EXPECT_FALSE(behindWall.inCaptureCone);
    EXPECT_FALSE(aside.inCaptureCone);
    EXPECT_FALSE(inSight.isFree);
    EXPECT_EQ(inSight.object().layer(), platform::layers::CaughtHider);
    EXPECT_TRUE(behindWall.isFree);
    EXPECT_TRUE(aside.isFree);
    EXPECT_EQ(gm->caughtCount(), 1);

    // Still in sight, in its cage: marked every frame, counted once.
    step(10);
    EXPECT_TRUE(inSight.inCaptureCone);
    EXPECT_TRUE(holds(cone.visibleTargets, inSight));
    EXPECT_EQ(gm->caughtCount(), 1);
}

TEST_F(VisionConeTest, NobodyIsCaughtOnceTheResultIsDecided) {
    Character& seeker = placeSeeker({0, 0, 0});
    Character& hider = placeHider({8, 0, 8});
    placeHider({-8, 0, 8});
    step(2);
    // The result is decided while the hider is still 45 degrees off to the side. Moving it first
    // and stepping would cage it before the decision. Seeing and marking go on afterwards; the
    // capture alone is withheld.
    gm->decide(true);
    hider.transform().setPosition({0, 0, 4});
    step(2);
    EXPECT_TRUE(holds(coneOf(seeker).visibleTargets, hider));
    EXPECT_TRUE(hider.inCaptureCone);
    EXPECT_TRUE(hider.isFree);
    EXPECT_EQ(gm->caughtCount(), 0);
}

struct CagedUnderWatch : PerceptionFixture {
    /// A hider caged by one seeker's cone while another seeker looks elsewhere; the watching
    /// cone runs first or last in the frame.
    void check(bool watcherFirst) {
        // The order in which the seekers are placed sets the order in which their cones run, so
        // the two branches place the same pair the other way round.
        Character* watcher = nullptr;
        Character* other = nullptr;
        if (watcherFirst) {
            watcher = &placeSeeker({0, 0, 0});
            other = &placeSeeker({10, 0, 0}, 180, false);
        } else {
            other = &placeSeeker({10, 0, 0}, 180, false);
            watcher = &placeSeeker({0, 0, 0});
        }
        Character& caged = placeHider({0, 0, 4});
        Character& rescuer = placeHider({-8, 0, -8});
        placeHider({8, 0, -8});
        step(2);
        // The other seeker faces -z and has the hider behind it. Its cone must leave the shared
        // mark alone: if a cone that does not see the hider cleared it, the hider would look
        // unwatched whenever that cone ran last.
        ASSERT_FALSE(caged.isFree);
        EXPECT_FALSE(holds(coneOf(*other).visibleTargets, caged));
        EXPECT_TRUE(caged.inCaptureCone);

        // While the mark is set a touch has no effect: the hider stays caged and the count stays
        // at 1.
        caged.free(&rescuer);
        EXPECT_FALSE(caged.isFree);
        EXPECT_EQ(gm->caughtCount(), 1);

        // Once no cone sees it any more, a touch frees it.
        watcher->transform().setEulerAngles({0, 180, 0});
        // The cones bring the mark up to date during a step, so the turn has to be followed by one
        // before the second touch can work.
        step();
        EXPECT_FALSE(caged.inCaptureCone);
        caged.free(&rescuer);
        EXPECT_TRUE(caged.isFree);
        EXPECT_EQ(gm->caughtCount(), 0);
    }
};

TEST_F(CagedUnderWatch, CannotBeFreedWhenTheWatchingConeRunsFirst) { check(true); }
TEST_F(CagedUnderWatch, CannotBeFreedWhenTheWatchingConeRunsLast) { check(false); }

}  // namespace

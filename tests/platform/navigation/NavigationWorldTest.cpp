/*
 * Checks navmesh building and querying through NavigationWorld, using small hand-made floors whose
 * walkable edges can be worked out on paper. A test makes a quiet Game, takes its NavigationWorld
 * slot, builds from a NavBuildInput, then compares snaps, paths or random points with distances
 * computed from the same shapes. Queries come after a successful build, which is why builds are
 * guarded with ASSERT where later lines depend on them. Built meshes outlive a single Game within
 * the process, so shapes used by one test can already be known when another asks for them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "NavTestSupport.h"
#include "platform/core/Random.h"

using namespace navtest;

namespace {

// Matches a substring, so callers can look for the fixed part of a message whose ending varies,
// such as a build time. The search covers just what recentLines() returns.
bool logged(Game& game, const std::string& text) {
    const auto lines = game.log().recentLines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Two floors with a 4 m gap between them: island A is [-10, 10] x [-10, 10], island B is
// [14, 20] x [-10, 10].
NavBuildInput twoIslands() {
    NavBuildInput in;
    in.boxes.push_back(floorBox(-10, -10, 10, 10));
    in.boxes.push_back(floorBox(14, -10, 20, 10));
    return in;
}

TEST(NavigationWorld, BuildCountsPolygonsAndIslandsAndLogsItsTime) {
    Game game(quietOptions());
    auto& nav = game.slot<NavigationWorld>();
    EXPECT_FALSE(nav.hasMesh());
    const NavBuildResult walled = nav.build(walledFloor());
    EXPECT_TRUE(walled.ok);
    EXPECT_GT(walled.polygonCount, 0);
    EXPECT_EQ(walled.islandCount, 1);
    EXPECT_TRUE(nav.hasMesh());
    EXPECT_TRUE(logged(game, "navmesh built in"));

    EXPECT_EQ(nav.build(twoIslands()).islandCount, 2);
}

TEST(NavigationWorld, AMeshKeptFromAnEarlierBuildIsTheOneItsShapesAndSettingsMake) {
    // Builds are kept per process under what they were made from: every shape and setting must
    // tell them apart, or a level would walk on another's mesh.
    auto distanceFromOrigin = [](const NavBuildInput& in, NavBuildSettings settings, Vec3 probe) {
        // A new Game per call gives a world with no mesh of its own, so a kept mesh can only come
        // from the store shared by the process.
        Game game(quietOptions());
        auto& nav = game.slot<NavigationWorld>();
        EXPECT_TRUE(nav.build(in, settings).ok);
        const NavPoint p = nav.snap(probe);
        // A miss counts as 100, far beyond the thresholds below: it satisfies the "in the way"
        // checks and fails the "clear" ones.
        return p ? glm::length(p.point - probe) : 100.0f;
    };
    NavBuildInput movedWall;
    movedWall.boxes.push_back(floorBox(-10, -10, 10, 10));
    movedWall.boxes.push_back(obstacleBox(2, -0.5f, 8, 0.5f));
    // Copies the moved wall and adds one upright triangle in the plane x = -3, so the two inputs
    // differ in their mesh list alone.
    NavBuildInput movedMesh = movedWall;
    movedMesh.meshes.push_back({{{-3, 0, -3}, {-3, 2, 3}, {-3, 0, 3}}, {0, 1, 2}, NavSurface::Obstacle});
    NavBuildSettings wide;
    wide.agentRadius = 1.5f;
    for (int pass = 0; pass < 2; ++pass) {  // the second pass takes every mesh from the first
        EXPECT_GT(distanceFromOrigin(walledFloor(), {}, {0, 0, 0}), 0.9f) << "the wall is in the way, pass " << pass;
        EXPECT_LT(distanceFromOrigin(movedWall, {}, {0, 0, 0}), 0.05f) << "the wall moved off, pass " << pass;
        EXPECT_LT(distanceFromOrigin(movedWall, {}, {1, 0, 0}), 0.05f) << "clear of the wall, pass " << pass;
        // The wall now starts at x = 2. A radius of 1.5 pushes the mesh edge back to about x =
        // 0.5, which is 0.5 from the probe at x = 1; the same probe is on the mesh for the default
        // radius.
        EXPECT_GT(distanceFromOrigin(movedWall, wide, {1, 0, 0}), 0.4f) << "a wider agent keeps off, pass " << pass;
        EXPECT_GT(distanceFromOrigin(movedMesh, {}, {-3, 0, 0}), 0.4f) << "the added mesh is in the way, pass " << pass;
    }
}

// A level's mesh built ahead, on another thread, while a world may be building the same one:
// both end with the mesh its shapes make, and a world built later walks on it.
TEST(NavigationWorld, AMeshBuiltAheadOnAThreadIsTheOneAWorldBuilds) {
    NavBuildInput in;
    in.boxes.push_back(floorBox(-10, -10, 10, 10));
    in.boxes.push_back(obstacleBox(-4.25f, -0.5f, 3.75f, 0.5f));  // shapes no other test builds
    bool aheadOk = false;
    // The thread reads `in` by reference while the main thread builds from it too, so `in` must
    // stay unchanged until the join.
    std::thread ahead([&] { aheadOk = NavigationWorld::buildAhead(in); });
    Game racing(quietOptions());
    const NavBuildResult raced = racing.slot<NavigationWorld>().build(in);
    // Join before reading aheadOk, and before any ASSERT can leave the test: destroying a
    // std::thread that is still joinable ends the process.
    ahead.join();
    EXPECT_TRUE(aheadOk);
    ASSERT_TRUE(raced.ok);

    Game later(quietOptions());
    auto& nav = later.slot<NavigationWorld>();
    const NavBuildResult built = nav.build(in);
    ASSERT_TRUE(built.ok);
    EXPECT_EQ(built.polygonCount, raced.polygonCount);
    const NavPoint onWall = nav.snap({0, 0, 0});
    // Either outcome proves the carving: nothing found near the wall's middle, or a point beyond
    // its 0.5 half-depth plus most of the agent radius.
    EXPECT_TRUE(!onWall.found || glm::length(onWall.point) > 0.9f) << "the wall is carved out";
    EXPECT_TRUE(nav.snap({0, 0, -5}).found);

    NavBuildSettings badCell;
    badCell.cellSize = 0;
    NavBuildInput onlyObstacles;
    onlyObstacles.boxes.push_back(obstacleBox(0, 0, 2, 2));
    EXPECT_FALSE(NavigationWorld::buildAhead({}));
    EXPECT_FALSE(NavigationWorld::buildAhead(onlyObstacles));
    EXPECT_FALSE(NavigationWorld::buildAhead(in, badCell));
}

TEST(NavigationWorld, AFailedBuildKeepsThePreviousMesh) {
    Game game(quietOptions());
    auto& nav = game.slot<NavigationWorld>();
    ASSERT_TRUE(nav.build(walledFloor()).ok);

    NavBuildInput onlyObstacles;
    onlyObstacles.boxes.push_back(obstacleBox(0, 0, 2, 2));
    NavBuildSettings badCell;
    badCell.cellSize = 0;
    NavBuildInput badIndices;
    // Three vertices allow indices 0 to 2, so the 7 is out of range.
    badIndices.meshes.push_back({{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}, NavSurface::Walkable});

    EXPECT_FALSE(nav.build({}).ok);
    EXPECT_FALSE(nav.build(onlyObstacles).ok);
    EXPECT_FALSE(nav.build(walledFloor(), badCell).ok);
    EXPECT_FALSE(nav.build(badIndices).ok);
    EXPECT_TRUE(logged(game, "navmesh not built"));
    EXPECT_TRUE(nav.hasMesh());
    // hasMesh() alone would not show that the old mesh still answers queries, so a point on the
    // walled floor is looked up as well.
    EXPECT_TRUE(nav.snap({0, 0, -5}).found);
}

TEST(NavigationWorld, SnapFindsTheMeshWithinItsSearchBox) {
    Game game(quietOptions());
    auto& nav = game.slot<NavigationWorld>();
    ASSERT_TRUE(nav.build(walledFloor()).ok);
    struct Case {
        const char* what;
        Vec3 point, halfExtents;
        bool found;
        Vec3 expected;
    };
    // The box reaches halfExtents either way from the point. From y = 1.5, a half-height of 2
    // reaches down to -0.5 and meets the floor, while 1 stops at 0.5 and misses it. Inside the
    // wall, 0.3 sideways never leaves its 0.5 half-depth.
    const Case cases[] = {
        {"on the floor keeps the point", {3.3f, 0, -7.1f}, {0.1f, 0.1f, 0.1f}, true, {3.3f, 0, -7.1f}},
        {"above the floor drops onto it", {-2, 1.5f, 4}, {0.1f, 2, 0.1f}, true, {-2, 0, 4}},
        {"above the floor, box too short", {-2, 1.5f, 4}, {0.1f, 1, 0.1f}, false, {}},
        {"beside the floor edge", {10.5f, 0, 3}, {2, 1, 2}, true, {9.4f, 0, 3}},
        {"inside the wall, small box", {0, 1, 0}, {0.3f, 2, 0.3f}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NavPoint p = nav.snap(c.point, c.halfExtents);
        ASSERT_EQ(p.found, c.found);
        if (c.found) {
            EXPECT_NEAR(p.point.x, c.expected.x, 0.21f);
            EXPECT_NEAR(p.point.y, c.expected.y, 1e-4f);  // the mesh lies at the floor's own height
            EXPECT_NEAR(p.point.z, c.expected.z, 0.21f);
        }
    }
}

TEST(NavigationWorld, ObstaclesAreCarvedOutWithTheAgentRadius) {
    // A tall wall, a low crate an agent could step onto, a pillar, and a rotated crate.
    NavBuildInput in = walledFloor();
    in.boxes.push_back(obstacleBox(-8, -8, -6, -6, 0.3f));
    NavCylinder pillar;
    pillar.center = {6, 1, -6};
    pillar.radius = 1;
    pillar.height = 2;
    in.cylinders.push_back(pillar);
    NavBox turned = obstacleBox(5, 5, 7, 7);
    turned.rotation = math::euler({0, 45, 0});
    in.boxes.push_back(turned);

    Game game(quietOptions());
    auto& nav = game.slot<NavigationWorld>();
    ASSERT_TRUE(nav.build(in).ok);
    const float r = nav.settings().agentRadius;
    auto clearance = [&](Vec3 p) {  // distance to the nearest obstacle footprint or floor edge
        auto box = [&](float x0, float z0, float x1, float z1) {
            const float dx = std::max({x0 - p.x, 0.0f, p.x - x1}), dz = std::max({z0 - p.z, 0.0f, p.z - z1});
            return std::hypot(dx, dz);
        };
        // Turning the point into the crate's own frame lets the plain box formula work with
        // half-sides of 1. For p = (8, 0, 6), local x and z are both about 1.41 in size, 0.41 past
        // the faces, giving a distance of about 0.59.
        const Vec3 local = glm::inverse(turned.rotation) * (p - turned.center);
        const float turnedDist =
            std::hypot(std::max(std::abs(local.x) - 1, 0.0f), std::max(std::abs(local.z) - 1, 0.0f));
        return std::min({box(-6, -0.5f, 6, 0.5f), box(-8, -8, -6, -6), turnedDist, std::hypot(p.x - 6, p.z + 6) - 1,
                         10 - std::abs(p.x), 10 - std::abs(p.z)});
    };
    int onMesh = 0;
    for (float x = -9.9f; x < 10; x += 0.25f)
        for (float z = -9.9f; z < 10; z += 0.25f) {
            // The search box is almost a vertical line, so a hit lies practically at the probe and
            // points over carved areas are skipped rather than moved to the nearest edge.
            const NavPoint p = nav.snap({x, 0, z}, {0.01f, 0.5f, 0.01f});
            if (!p) continue;
            ++onMesh;
            EXPECT_GE(clearance(p.point), r - kCornerCut) << "at " << x << ", " << z;
        }
    // The grid has 80 x 80 = 6400 probes. Without this count, a mesh with no hits would pass the
    // loop unchecked.
    EXPECT_GT(onMesh, 3000);  // most of the floor is still walkable
    // The box spans y from -0.2 to 0.8, covering both the crate's top and the floor beneath it.
    EXPECT_FALSE(nav.snap({-7, 0.3f, -7}, {0.5f, 0.5f, 0.5f}).found) << "the low crate stays unwalkable";
    // Spans y from 1.5 to 2.5, so the floor cannot be what is found.
    EXPECT_FALSE(nav.snap({0, 2, 0}, {0.4f, 0.5f, 0.4f}).found) << "the wall's top is not walkable";
}

TEST(NavigationWorld, ConnectivityAndPathsAcrossSeparatedIslands) {
    Game game(quietOptions());
    auto& nav = game.slot<NavigationWorld>();
    ASSERT_TRUE(nav.build(twoIslands()).ok);
    struct Case {
        const char* what;
        Vec3 a, b;
        bool connected;
    };
    const Case cases[] = {
        {"within island A", {-8, 0, -8}, {8, 0, 8}, true}, {"within island B", {15, 0, -9}, {19, 0, 9}, true},
        {"from A to B", {8, 0, 0}, {16, 0, 0}, false},     {"from B to A", {16, 0, 0}, {-8, 0, 0}, false},
        {"off the mesh", {12, 0, 0}, {8, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nav.connected(c.a, c.b), c.connected);
        const NavPath path = nav.findPath(c.a, c.b);
        // connected() and findPath() must agree on whether the goal can be reached.
        EXPECT_EQ(path.complete, c.connected);
    }
    const NavPath across = nav.findPath({0, 0, 0}, {16, 0, 3});
    ASSERT_FALSE(across.corners.empty());
    EXPECT_NEAR(across.corners.back().x, 9.4f, 0.21f) << "an incomplete path stops at the edge facing the goal";
}

TEST(NavigationWorld, PathsGoRoundTheWall) {
    Game game(quietOptions());
    auto& nav = game.slot<NavigationWorld>();
    ASSERT_TRUE(nav.build(walledFloor()).ok);
    const NavPath path = nav.findPath({0, 0, -5}, {0, 0, 5});
    ASSERT_TRUE(path.complete);
    // Start, goal and at least one turn at the wall's end.
    ASSERT_GE(path.corners.size(), 3u);
    // Round either end of the wall (x = +-6, plus the agent radius), never through it.
    EXPECT_GT(path.length, 2 * std::hypot(6.5f, 4.0f));
    EXPECT_LT(path.length, 20.0f);
    // Corners may be clear of the wall while the line between them crosses it, so points along the
    // segments are sampled too.
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        for (float t = 0; t <= 1; t += 0.05f) {
            const Vec3 p = math::lerp(path.corners[i - 1], path.corners[i], t);
            EXPECT_GE(wallClearance(p), nav.settings().agentRadius - kCornerCut) << "at " << p.x << ", " << p.z;
        }
}

TEST(NavigationWorld, NearestReachablePointStaysOnTheStartingIsland) {
    Game game(quietOptions());
    auto& nav = game.slot<NavigationWorld>();
    ASSERT_TRUE(nav.build(twoIslands()).ok);
    const NavPoint onB = nav.nearestReachablePoint({16, 0, 0}, {17, 0, 2});
    ASSERT_TRUE(onB.found);
    EXPECT_NEAR(onB.point.x, 17, 1e-3f);
    EXPECT_NEAR(onB.point.z, 2, 1e-3f);
    const NavPoint fromA = nav.nearestReachablePoint({0, 0, 0}, {17, 0, 2});
    ASSERT_TRUE(fromA.found);
    EXPECT_NEAR(fromA.point.x, 9.4f, 0.21f);
    // The island's edge runs straight along z, so the closest point keeps the target's z; only x
    // depends on where the voxel grid puts the edge.
    EXPECT_NEAR(fromA.point.z, 2, 1e-3f);
    EXPECT_TRUE(nav.connected({0, 0, 0}, fromA.point));
    EXPECT_FALSE(nav.nearestReachablePoint({12, 0, 0}, {0, 0, 0}).found) << "the start is off the mesh";
}

TEST(NavigationWorld, RandomPointsFollowTheSeedAndStayReachable) {
    Game game(quietOptions());
    auto& nav = game.slot<NavigationWorld>();
    ASSERT_TRUE(nav.build(twoIslands()).ok);
    // Two generators with one seed are drawn in step and must give identical points. The
    // unrestricted draws use a third, so they do not disturb that pairing.
    Random first(7), second(7), other(11);
    int onB = 0;
    for (int i = 0; i < 200; ++i) {
        const NavPoint a = nav.randomReachablePoint({-5, 0, 0}, first);
        const NavPoint b = nav.randomReachablePoint({-5, 0, 0}, second);
        ASSERT_TRUE(a.found);
        EXPECT_EQ(a.point, b.point);
        EXPECT_TRUE(nav.connected({-5, 0, 0}, a.point));
        EXPECT_NEAR(a.point.y, 0, 1e-4f);
        const NavPoint anywhere = nav.randomPoint(other);
        ASSERT_TRUE(anywhere.found);
        // x = 12 is the middle of the gap, so it separates the islands cleanly.
        if (anywhere.point.x > 12) ++onB;
    }
    // Island B holds about a fifth of the walkable area.
    EXPECT_GT(onB, 15);
    // A fifth of 200 draws is about 40, and the limits leave wide room around that. Choosing
    // between the islands evenly would give about 100 and fail here.
    EXPECT_LT(onB, 80);
}

}  // namespace

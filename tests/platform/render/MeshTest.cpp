// Procedural meshes and the dynamic-mesh path of the vision cones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/render/MeshLibrary.h"

using namespace platform;

namespace {

// Builds each procedural shape and checks the geometry the renderer relies on, then checks how a
// Mesh reacts to edits. The table of shapes gives a factory and an expected size for the general
// test, while the round shapes are also measured against exact distance functions to judge their
// coarse twins. The later tests change vertices, triangles or normals through the setters and read
// the version counters and attribute lists, which show whether an edit moved positions only or
// changed the layout.
struct Shape {
    const char* name;
    // A factory and not a finished mesh, so each shape is built inside the running test and not
    // during static initialisation.
    std::function<std::shared_ptr<Mesh>()> make;
    Vec3 size;  // expected bounds size
};

// Flat shapes have a height of exactly 0. The capsule's 2 is its full height with both caps, and
// its width is twice the radius: 2 * 0.4 = 0.8.
const Shape kShapes[] = {
    {"box",
     [] {
         return meshes::box({1, 2, 3});
     },
     {1, 2, 3}},
    {"rounded box",
     [] {
         return meshes::roundedBox({2, 1, 1.5f}, 0.2f);
     },
     {2, 1, 1.5f}},
    {"sphere", [] { return meshes::sphere(0.5f); }, {1, 1, 1}},
    {"cylinder", [] { return meshes::cylinder(0.5f, 2); }, {1, 2, 1}},
    {"capsule", [] { return meshes::capsule(0.4f, 2); }, {0.8f, 2, 0.8f}},
    {"plane", [] { return meshes::plane(4, 2, 3); }, {4, 0, 2}},
    {"disc", [] { return meshes::disc(1.0f, 16); }, {2, 0, 2}},
};

TEST(MeshLibrary, ShapesAreClosedOverTheirBoundsWithOutwardTrianglesAndUnitNormals) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        const auto mesh = s.make();
        ASSERT_FALSE(mesh->empty());
        ASSERT_EQ(mesh->indexCount() % 3, 0);
        // These two checks stop the test on failure, because the loop below indexes normals and
        // uvs by vertex number and would read past the end of a shorter list.
        ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
        ASSERT_EQ(mesh->uvs().size(), mesh->vertices().size());
        const Vec3 size = mesh->bounds().size();
        // The tolerance leaves room for facets that fall slightly short of the true radius.
        EXPECT_NEAR(size.x, s.size.x, 0.02f);
        EXPECT_NEAR(size.y, s.size.y, 0.02f);
        EXPECT_NEAR(size.z, s.size.z, 0.02f);
        const Vec3 centre = mesh->bounds().center;
        for (int i = 0; i < mesh->vertexCount(); ++i) {
            const Vec3 p = mesh->vertices()[i], n = mesh->normals()[i];
            const Vec2 uv = mesh->uvs()[i];
            EXPECT_TRUE(mesh->bounds().contains(p));
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
            // This works because every shape here is convex around its centre. On the flat ones
            // the product is 0, so the bound sits just below zero to allow for rounding.
            EXPECT_GE(glm::dot(n, p - centre), -1e-4f) << "normal points inwards at vertex " << i;
            EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << "uv out of range at vertex " << i;
        }
        // The renderer culls by winding: each triangle must face the way its normals point.
        const auto& t = mesh->triangles();
        for (std::size_t k = 0; k < t.size(); k += 3) {
            // Checked before the index is used to read the vertices.
            ASSERT_LT(t[k], static_cast<std::uint32_t>(mesh->vertexCount()));
            const Vec3 a = mesh->vertices()[t[k]], b = mesh->vertices()[t[k + 1]], c = mesh->vertices()[t[k + 2]];
            // The order of the corners sets the sign. For (0,0,0), (0,0,1), (1,0,0) the cross
            // product is (0,1,0), so that order faces up.
            const Vec3 face = glm::cross(b - a, c - a);
            const Vec3 n = mesh->normals()[t[k]] + mesh->normals()[t[k + 1]] + mesh->normals()[t[k + 2]];
            // Only the sign matters, so neither vector needs unit length. Zero fails as well,
            // which rules out triangles without area.
            ASSERT_GT(glm::dot(face, n), 0.0f) << "triangle " << k / 3 << " faces inwards";
        }
    }
}

// A round shape far away is drawn from its coarse twin: the same bounds, at most half the
// triangles, and no facet further inside the true surface than the twin says. The surfaces
// as distances: negative inside.
TEST(MeshLibrary, RoundShapesComeWithACoarseTwinThatStraysNoFurtherThanItSays) {
    struct Round {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        // Signed distance to the ideal surface: negative inside, 0 on it and positive outside.
        std::function<float(Vec3)> distance;
    };
    // Half the height less the cap radius: 1 - 0.4 = 0.6, so the cap centres lie at y = -0.6 and
    // 0.6.
    const float half = 0.5f * 2.0f - 0.4f;  // the capsule's straight part, each way
    const Round rounds[] = {
        {"sphere", meshes::sphere(0.5f), [](Vec3 p) { return glm::length(p) - 0.5f; }},
        {"head", meshes::sphere(0.2f, 20, 14), [](Vec3 p) { return glm::length(p) - 0.2f; }},
        {"cylinder", meshes::cylinder(0.5f, 2),
         [](Vec3 p) { return std::max(std::hypot(p.x, p.z) - 0.5f, std::fabs(p.y) - 1.0f); }},
        {"capsule", meshes::capsule(0.4f, 2),
         [half](Vec3 p) {
             // Clamping y finds the nearest point on the capsule's axis. For (0, 1, 0) that is (0,
             // 0.6, 0), 0.4 away, and taking off the radius gives 0: on the surface.
             return glm::length(p - Vec3{0, std::clamp(p.y, -half, half), 0}) - 0.4f;
         }},
        {"rounded box", meshes::roundedBox({2, 1, 1.5f}, 0.2f),
         [](Vec3 p) {
             // The core box is the half size less the rounding radius, (0.8, 0.3, 0.55). The point
             // (1, 0, 0) exceeds it by 0.2 on x only, and 0.2 - 0.2 = 0 puts it on the surface.
             const Vec3 inner = Vec3{1, 0.5f, 0.75f} - Vec3{0.2f};
             return glm::length(glm::max(glm::abs(p) - inner, Vec3{0})) - 0.2f;
         }},
    };
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.name);
        const std::shared_ptr<Mesh>& coarse = r.mesh->coarse();
        ASSERT_NE(coarse, nullptr);
        EXPECT_LE(coarse->indexCount() * 2, r.mesh->indexCount());
        const float said = r.mesh->coarseDeviation();
        const Vec3 size = r.mesh->bounds().size(), coarseSize = coarse->bounds().size();
        // Each of the two ends of an axis may lose up to the stated deviation, hence twice that
        // value.
        for (int axis = 0; axis < 3; ++axis)  // inside by no more than it strays, on either side
            EXPECT_NEAR(coarseSize[axis], size[axis], 2 * said + 1e-4f) << "axis " << axis;
        float deepest = 0;
        const auto& t = coarse->triangles();
        for (std::size_t k = 0; k < t.size(); k += 3) {
            // The middle of each triangle is the sample, since a flat facet with its corners on a
            // curved surface cuts inside it there.
            const Vec3 c =
                (coarse->vertices()[t[k]] + coarse->vertices()[t[k + 1]] + coarse->vertices()[t[k + 2]]) / 3.0f;
            EXPECT_LE(r.distance(c), 1e-4f) << "triangle " << k / 3 << " bulges out";
            deepest = std::max(deepest, -r.distance(c));
        }
        EXPECT_LE(deepest, said + 1e-4f);
        // The lower bound keeps the stated value honest. If the twin says 0.01, the deepest sample
        // must lie between 0.003 and about 0.01.
        EXPECT_GE(deepest, 0.3f * said) << "the twin says it strays much further than it does: it is drawn too rarely";
    }
    // A sphere this coarse gets no twin, so code that uses coarse() must be ready for null.
    EXPECT_EQ(meshes::sphere(0.5f, 8, 6)->coarse(), nullptr) << "too few triangles to spare";
}

TEST(Mesh, NewPositionsDropTheCoarseTwin) {
    auto mesh = meshes::sphere(0.5f);
    ASSERT_NE(mesh->coarse(), nullptr);
    // A copy is edited and handed back, so the mesh sees the change only through setVertices,
    // where it can drop the twin that still has the old shape.
    std::vector<Vec3> squashed = mesh->vertices();
    for (Vec3& v : squashed)
        v.y *= 0.5f;
    mesh->setVertices(std::move(squashed));
    EXPECT_EQ(mesh->coarse(), nullptr);
    // The deviation goes back to 0 along with the twin it described.
    EXPECT_EQ(mesh->coarseDeviation(), 0.0f);
}

TEST(MeshLibrary, FanHasTheConesLayout) {
    // Apex first, rim from the +x side to the -x side, triangles (0, s + 1, s), facing up.
    const auto fan = meshes::fan(5.0f, 30.0f, 60);
    // 60 segments need 61 rim points, and the apex makes 62.
    ASSERT_EQ(fan->vertexCount(), 62);
    ASSERT_EQ(fan->indexCount(), 60 * 3);
    EXPECT_EQ(fan->vertices()[0], Vec3(0));
    EXPECT_GT(fan->vertices()[1].x, 0.0f);
    EXPECT_LT(fan->vertices()[61].x, 0.0f);
    EXPECT_NEAR(fan->vertices()[31].z, 5.0f, 1e-4f);  // the middle of the rim lies on +z
    const auto& t = fan->triangles();
    // For s = 1 the triangle is (0, 2, 1) and for s = 60 it is (0, 61, 60), so the last rim vertex
    // is used and none past it.
    for (std::uint32_t s = 1; s <= 60; ++s) {
        EXPECT_EQ(t[(s - 1) * 3 + 0], 0u);
        EXPECT_EQ(t[(s - 1) * 3 + 1], s + 1);
        EXPECT_EQ(t[(s - 1) * 3 + 2], s);
    }
}

TEST(Mesh, MovingVerticesKeepsTrianglesAndAsksOnlyForAPositionUpload) {
    auto mesh = meshes::fan(5.0f, 30.0f, 20);
    // Copies taken before the edits, so the comparisons below are against the old contents and not
    // the live lists.
    const auto triangles = mesh->triangles();
    const auto normals = mesh->normals();
    const std::uint64_t layout = mesh->layoutVersion();
    for (int frame = 1; frame <= 3; ++frame) {
        std::vector<Vec3> v = mesh->vertices();
        // Starts at 1 because the apex is the zero vector, which has no direction to normalise.
        for (std::size_t i = 1; i < v.size(); ++i)
            v[i] = math::normalize(v[i]) * (2.0f * float(frame));
        const std::uint64_t before = mesh->positionsVersion();
        mesh->setVertices(std::move(v));
        // Bounds are recalculated by an explicit call after the vertices are set.
        mesh->recalculateBounds();
        EXPECT_GT(mesh->positionsVersion(), before);
        EXPECT_EQ(mesh->layoutVersion(), layout);
        EXPECT_EQ(mesh->triangles(), triangles);
        EXPECT_EQ(mesh->normals(), normals);
        // The middle of the rim lies on +z, so the largest z equals the new radius: 2, 4, then 6.
        EXPECT_NEAR(mesh->bounds().max().z, 2.0f * float(frame), 1e-4f);
    }
}

TEST(Mesh, ChangingTheVertexCountIsALayoutChangeAndDropsStaleAttributes) {
    auto mesh = meshes::fan(5.0f, 30.0f, 20);
    const std::uint64_t layout = mesh->layoutVersion();
    // Five of the fan's 22 vertices. The old normals and uvs have 22 entries and can no longer be
    // matched to them.
    std::vector<Vec3> fewer(mesh->vertices().begin(), mesh->vertices().begin() + 5);
    mesh->setVertices(std::move(fewer));
    EXPECT_GT(mesh->layoutVersion(), layout);
    EXPECT_TRUE(mesh->normals().empty());
    EXPECT_TRUE(mesh->uvs().empty());
}

TEST(Mesh, RejectsAttributeListsThatDoNotMatch) {
    Mesh mesh;
    const std::vector<Vec3> tri = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    mesh.setVertices(tri);
    // Three vertices allow the indices 0 to 2, so the 3 makes the whole second list invalid.
    const std::vector<std::uint32_t> good = {0, 1, 2}, bad = {0, 1, 3};
    mesh.setTriangles(bad);
    // The list is refused as a whole: the two valid indices are not kept either.
    EXPECT_EQ(mesh.indexCount(), 0) << "an index past the vertices";
    mesh.setTriangles(good);
    EXPECT_EQ(mesh.indexCount(), 3);
    const std::vector<Vec3> twoNormals = {{0, 1, 0}, {0, 1, 0}};
    // Two normals for three vertices are refused, and the list stays empty instead of being half
    // filled.
    mesh.setNormals(twoNormals);
    EXPECT_TRUE(mesh.normals().empty());
    mesh.recalculateNormals();
    ASSERT_EQ(mesh.normals().size(), 3u);
    EXPECT_NEAR(mesh.normals()[0].y, 1.0f, 1e-5f);  // clockwise from above faces up
}

}  // namespace

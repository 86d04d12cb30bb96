// Procedural meshes and the dynamic-mesh path of the vision cones.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/render/MeshLibrary.h"

using namespace platform;

namespace {

struct Shape {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vec3 size;  // expected bounds size
};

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
        ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
        ASSERT_EQ(mesh->uvs().size(), mesh->vertices().size());
        const Vec3 size = mesh->bounds().size();
        EXPECT_NEAR(size.x, s.size.x, 0.02f);
        EXPECT_NEAR(size.y, s.size.y, 0.02f);
        EXPECT_NEAR(size.z, s.size.z, 0.02f);
        const Vec3 centre = mesh->bounds().center;
        for (int i = 0; i < mesh->vertexCount(); ++i) {
            const Vec3 p = mesh->vertices()[i], n = mesh->normals()[i];
            const Vec2 uv = mesh->uvs()[i];
            EXPECT_TRUE(mesh->bounds().contains(p));
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
            EXPECT_GE(glm::dot(n, p - centre), -1e-4f) << "normal points inwards at vertex " << i;
            EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << "uv out of range at vertex " << i;
        }
        // The renderer culls by winding: each triangle must face the way its normals point.
        const auto& t = mesh->triangles();
        for (std::size_t k = 0; k < t.size(); k += 3) {
            ASSERT_LT(t[k], static_cast<std::uint32_t>(mesh->vertexCount()));
            const Vec3 a = mesh->vertices()[t[k]], b = mesh->vertices()[t[k + 1]], c = mesh->vertices()[t[k + 2]];
            const Vec3 face = glm::cross(b - a, c - a);
            const Vec3 n = mesh->normals()[t[k]] + mesh->normals()[t[k + 1]] + mesh->normals()[t[k + 2]];
            ASSERT_GT(glm::dot(face, n), 0.0f) << "triangle " << k / 3 << " faces inwards";
        }
    }
}

TEST(MeshLibrary, FanHasTheConesLayout) {
    // Apex first, rim from the +x side to the -x side, triangles (0, s + 1, s), facing up.
    const auto fan = meshes::fan(5.0f, 30.0f, 60);
    ASSERT_EQ(fan->vertexCount(), 62);
    ASSERT_EQ(fan->indexCount(), 60 * 3);
    EXPECT_EQ(fan->vertices()[0], Vec3(0));
    EXPECT_GT(fan->vertices()[1].x, 0.0f);
    EXPECT_LT(fan->vertices()[61].x, 0.0f);
    EXPECT_NEAR(fan->vertices()[31].z, 5.0f, 1e-4f);  // the middle of the rim lies on +z
    const auto& t = fan->triangles();
    for (std::uint32_t s = 1; s <= 60; ++s) {
        EXPECT_EQ(t[(s - 1) * 3 + 0], 0u);
        EXPECT_EQ(t[(s - 1) * 3 + 1], s + 1);
        EXPECT_EQ(t[(s - 1) * 3 + 2], s);
    }
}

TEST(Mesh, MovingVerticesKeepsTrianglesAndAsksOnlyForAPositionUpload) {
    auto mesh = meshes::fan(5.0f, 30.0f, 20);
    const auto triangles = mesh->triangles();
    const auto normals = mesh->normals();
    const std::uint64_t layout = mesh->layoutVersion();
    for (int frame = 1; frame <= 3; ++frame) {
        std::vector<Vec3> v = mesh->vertices();
        for (std::size_t i = 1; i < v.size(); ++i)
            v[i] = math::normalize(v[i]) * (2.0f * float(frame));
        const std::uint64_t before = mesh->positionsVersion();
        mesh->setVertices(std::move(v));
        mesh->recalculateBounds();
        EXPECT_GT(mesh->positionsVersion(), before);
        EXPECT_EQ(mesh->layoutVersion(), layout);
        EXPECT_EQ(mesh->triangles(), triangles);
        EXPECT_EQ(mesh->normals(), normals);
        EXPECT_NEAR(mesh->bounds().max().z, 2.0f * float(frame), 1e-4f);
    }
}

TEST(Mesh, ChangingTheVertexCountIsALayoutChangeAndDropsStaleAttributes) {
    auto mesh = meshes::fan(5.0f, 30.0f, 20);
    const std::uint64_t layout = mesh->layoutVersion();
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
    const std::vector<std::uint32_t> good = {0, 1, 2}, bad = {0, 1, 3};
    mesh.setTriangles(bad);
    EXPECT_EQ(mesh.indexCount(), 0) << "an index past the vertices";
    mesh.setTriangles(good);
    EXPECT_EQ(mesh.indexCount(), 3);
    const std::vector<Vec3> twoNormals = {{0, 1, 0}, {0, 1, 0}};
    mesh.setNormals(twoNormals);
    EXPECT_TRUE(mesh.normals().empty());
    mesh.recalculateNormals();
    ASSERT_EQ(mesh.normals().size(), 3u);
    EXPECT_NEAR(mesh.normals()[0].y, 1.0f, 1e-5f);  // clockwise from above faces up
}

}  // namespace

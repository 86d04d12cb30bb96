#pragma once
// Level geometry given as triangles in the object's local space. Meant for geometry that does
// not move: it joins the level's static mesh. Rays and overlaps see both faces of a triangle; a
// sphere wholly inside a closed mesh touches none of its triangles.

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class MeshCollider : public Behaviour<MeshCollider, Collider> {
public:
    static constexpr const char* kClassName = "MeshCollider";

    /// Replaces the triangles: three indices into `vertices` per triangle. Indices out of range
    /// drop their triangle.
    void setTriangles(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
        vertices_ = std::move(vertices);
        indices_ = std::move(indices);
        ++version_;
    }
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Mesh;
        s.vertices = &vertices_;
        s.indices = &indices_;
        s.meshVersion = version_;
        return s;
    }

private:
    std::vector<Vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    std::uint64_t version_ = 0;
};

}  // namespace platform

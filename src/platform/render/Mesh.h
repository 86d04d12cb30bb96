#pragma once
// A triangle mesh held on the CPU: positions, normals, texture coordinates, triangles and
// bounds. The renderer uploads it when it is drawn and keeps the GPU copy in step through two
// version counters, so a mesh works the same in a headless game (which never uploads).
//
// Winding: a triangle (a, b, c) faces the side that cross(b - a, c - a) points to, which is
// clockwise when seen from that side in the game's left-handed space.
//
// Dynamic meshes (the seekers' vision cones) replace only their positions every frame:
// setVertices() with the same vertex count keeps the triangles, normals and texture
// coordinates and the renderer re-uploads the positions alone.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

/// An axis-aligned box by centre and half extents.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};  ///< half the size on each axis [Limit: >= 0]
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool contains(Vec3 p, float tolerance = 1e-5f) const;
    bool operator==(const Bounds&) const = default;
};

class Mesh {
public:
    explicit Mesh(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    /// Replaces the positions. With the vertex count unchanged only the positions change
    /// (the cheap per-frame path); a new count drops normals and texture coordinates that no
    /// longer match and asks the renderer for a full upload. Bounds are not recomputed here.
    void setVertices(std::span<const Vec3> positions);
    void setVertices(std::vector<Vec3>&& positions);
    /// Per-vertex normals; a list whose length is not the vertex count is ignored with no effect.
    void setNormals(std::span<const Vec3> normals);
    void setUVs(std::span<const Vec2> uvs);
    /// Triangle list, three indices per triangle; indices must be below the vertex count.
    void setTriangles(std::span<const std::uint32_t> indices);
    void clear();

    const std::vector<Vec3>& vertices() const { return positions_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uvs() const { return uvs_; }
    const std::vector<std::uint32_t>& triangles() const { return indices_; }
    int vertexCount() const { return static_cast<int>(positions_.size()); }
    int indexCount() const { return static_cast<int>(indices_.size()); }
    bool empty() const { return positions_.empty() || indices_.empty(); }

    /// Smooth normals from the triangles (area-weighted).
    void recalculateNormals();
    /// Bounds of the current positions; empty meshes get zero bounds at the origin.
    void recalculateBounds();
    /// Bounds the caller already knows, such as a fan's worked out while placing its vertices.
    void setBounds(const Bounds& bounds) { bounds_ = bounds; }
    const Bounds& bounds() const { return bounds_; }

    /// A simpler mesh of the same shape, drawn in this one's place where it would stray from the
    /// shape by less than half a pixel on screen; `deviation` is the most it strays, in this
    /// mesh's units. New positions drop it: it would no longer be the same shape.
    void setCoarse(std::shared_ptr<Mesh> coarse, float deviation);
    const std::shared_ptr<Mesh>& coarse() const { return coarse_; }
    float coarseDeviation() const { return coarseDeviation_; }

    /// Bumped by every change of positions.
    std::uint64_t positionsVersion() const { return positionsVersion_; }
    /// Bumped when anything but the positions changes (count, normals, uv, triangles).
    std::uint64_t layoutVersion() const { return layoutVersion_; }

private:
    void afterPositionsChanged(std::size_t oldCount);
    void dropCoarse();

    std::string name_;
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::shared_ptr<Mesh> coarse_;
    float coarseDeviation_ = 0;
    std::uint64_t positionsVersion_ = 0;
    std::uint64_t layoutVersion_ = 0;
};

}  // namespace platform

/*
 * Edits the mesh's arrays and raises the version counters that tell a GPU copy what to send again.
 * Positions go in first, since normals, uvs and triangles are checked against the vertex count and
 * refused if they do not fit. Bounds change only on request or in clear(). The coarse twin goes
 * last, because new positions or triangles drop it.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace platform {

bool Bounds::contains(Vec3 p, float tolerance) const {
    const Vec3 d = glm::abs(p - center) - extents;
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

void Mesh::setVertices(std::span<const Vec3> positions) {
    const std::size_t old = positions_.size();
    positions_.assign(positions.begin(), positions.end());
    afterPositionsChanged(old);
}

void Mesh::setVertices(std::vector<Vec3>&& positions) {
    const std::size_t old = positions_.size();
    positions_ = std::move(positions);
    afterPositionsChanged(old);
}

void Mesh::setCoarse(std::shared_ptr<Mesh> coarse, float deviation) {
    coarse_ = std::move(coarse);
    coarseDeviation_ = coarse_ ? std::max(0.0f, deviation) : 0.0f;
}

void Mesh::dropCoarse() {
    coarse_.reset();
    coarseDeviation_ = 0;
}

// `oldCount` must be read before the positions are replaced. An equal count returns before the
// layout version moves, which keeps the per-frame path cheap.
void Mesh::afterPositionsChanged(std::size_t oldCount) {
    ++positionsVersion_;
    dropCoarse();
    if (positions_.size() == oldCount) return;
    if (normals_.size() != positions_.size()) normals_.clear();
    if (uvs_.size() != positions_.size()) uvs_.clear();
    ++layoutVersion_;
}

void Mesh::setNormals(std::span<const Vec3> normals) {
    if (normals.size() != positions_.size()) return;
    normals_.assign(normals.begin(), normals.end());
    ++layoutVersion_;
}

void Mesh::setUVs(std::span<const Vec2> uvs) {
    if (uvs.size() != positions_.size()) return;
    uvs_.assign(uvs.begin(), uvs.end());
    ++layoutVersion_;
}

void Mesh::setTriangles(std::span<const std::uint32_t> indices) {
    // A trailing part of a triangle is cut off: 8 indices become 6. One bad index among those
    // refuses the whole list and keeps the old triangles.
    const std::size_t whole = indices.size() - indices.size() % 3;
    const auto n = static_cast<std::uint32_t>(positions_.size());
    if (std::any_of(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(whole),
                    [n](std::uint32_t i) { return i >= n; }))
        return;  // an index past the vertices would read outside the GPU buffer
    indices_.assign(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(whole));
    dropCoarse();
    ++layoutVersion_;
}

void Mesh::clear() {
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    indices_.clear();
    bounds_ = {};
    dropCoarse();
    // The versions go up rather than back to 0, so a copy made earlier still sees a change.
    ++positionsVersion_;
    ++layoutVersion_;
}

void Mesh::recalculateNormals() {
    std::vector<Vec3> n(positions_.size(), Vec3{0});
    for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const std::uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        // Left unnormalised: its length is twice the triangle's area, so larger triangles weigh
        // more in the sum.
        const Vec3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (Vec3& v : n)
        v = math::normalize(v);
    normals_ = std::move(n);
    ++layoutVersion_;
}

void Mesh::recalculateBounds() {
    if (positions_.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex, not the origin: x from 2 to 6 gives centre 4 and extent 2.
    Vec3 lo = positions_.front(), hi = positions_.front();
    for (const Vec3& p : positions_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

}  // namespace platform

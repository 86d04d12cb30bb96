/*
 * Keeps one set of GL buffers per Mesh address and refreshes it by comparing version counters.
 * upload() finds or creates the entry, then sends everything through uploadWhole(), the positions
 * alone, or nothing when nothing differs. Entries hold their mesh weakly, and sweep() frees those
 * whose mesh has died. All of it, the destructor included, needs the GL context current.
 */
#include "platform/render/GpuMeshCache.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace platform::detail {

namespace {

// Vertices that share a position share one outline normal, so the pushed-out hull of a
// flat-shaded box stays closed at its edges.
std::vector<Vec3> outlineNormals(const Mesh& m) {
    const auto& p = m.vertices();
    const auto& n = m.normals();
    std::map<std::tuple<long, long, long>, Vec3> sums;
    // Rounds to 1/10000 of a unit: 0.50001 and 0.50003 both give 5000 and count as one point.
    auto key = [](Vec3 v) {
        return std::tuple<long, long, long>{std::lround(v.x * 1e4f), std::lround(v.y * 1e4f), std::lround(v.z * 1e4f)};
    };
    const Vec3 centre = m.bounds().center;
    std::vector<Vec3> own(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        own[i] = n.size() == p.size() ? n[i] : math::normalize(p[i] - centre);
        sums[key(p[i])] += own[i];
    }
    std::vector<Vec3> out(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        // At a box corner (1,0,0), (0,1,0) and (0,0,1) sum to (1,1,1), so all three vertices move
        // out along the diagonal. Opposite normals cancel to zero, and each vertex then keeps its
        // own.
        const Vec3 s = math::normalize(sums[key(p[i])]);
        out[i] = glm::dot(s, s) > 0 ? s : own[i];
    }
    return out;
}

}  // namespace

GpuMeshCache::~GpuMeshCache() {
    for (auto& [key, g] : meshes_)
        release(g);
}

void GpuMeshCache::release(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    GLuint buffers[3] = {g.positions, g.rest, g.indices};
    glDeleteBuffers(3, buffers);
    // Back to zero names and ~0 versions, so an entry used again gets new buffers and a whole
    // upload.
    g = GpuMesh{};
}

GpuMesh& GpuMeshCache::upload(const std::shared_ptr<Mesh>& mesh, RenderStats& stats) {
    GpuMesh& g = meshes_[mesh.get()];
    if (g.vao && g.owner.lock() != mesh) release(g);  // a dead mesh's address was reused
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.positions);
        glGenBuffers(1, &g.rest);
        glGenBuffers(1, &g.indices);
        g.owner = mesh;
    }
    const Mesh& m = *mesh;
    // A new entry's versions are ~0, so it starts with a whole upload. That records both versions,
    // so positions that changed as well are not sent twice.
    if (g.layoutVersion != m.layoutVersion() || g.vertexCount != m.vertexCount()) {
        uploadWhole(g, m);
        ++stats.fullUploads;
    } else if (g.positionsVersion != m.positionsVersion()) {
        glBindBuffer(GL_ARRAY_BUFFER, g.positions);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m.vertices().size() * sizeof(Vec3)),
                        m.vertices().data());
        g.positionsVersion = m.positionsVersion();
        ++stats.positionUploads;
    }
    return g;
}

void GpuMeshCache::uploadWhole(GpuMesh& g, const Mesh& m) {
    const std::size_t n = m.vertices().size();
    std::vector<float> rest;
    rest.reserve(n * 8);
    const std::vector<Vec3> outline = outlineNormals(m);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 nn = m.normals().size() == n ? m.normals()[i] : Vec3{0, 1, 0};
        const Vec2 uv = m.uvs().size() == n ? m.uvs()[i] : Vec2{0};
        // Eight floats a vertex, 32 bytes: normal at byte 0, uv at 12, outline normal at 20,
        // matching the attribute pointers below.
        rest.insert(rest.end(), {nn.x, nn.y, nn.z, uv.x, uv.y, outline[i].x, outline[i].y, outline[i].z});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.positions);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Vec3)), m.vertices().data(), GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, g.rest);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(rest.size() * sizeof(float)), rest.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    // The vertex array remembers this binding, so it is made while the array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.triangles().size() * sizeof(std::uint32_t)),
                 m.triangles().data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.layoutVersion = m.layoutVersion();
    g.positionsVersion = m.positionsVersion();
    g.vertexCount = m.vertexCount();
    g.indexCount = m.indexCount();
}

void GpuMeshCache::sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::detail

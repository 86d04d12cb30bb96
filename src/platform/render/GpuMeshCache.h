#pragma once
// The GPU copies of the meshes the renderer draws, kept up to date as the meshes change and
// freed once nobody holds the mesh. Private to the render module.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform::detail {

struct GpuMesh {
    GLuint vao = 0, positions = 0, rest = 0, indices = 0;
    std::uint64_t positionsVersion = ~0ull, layoutVersion = ~0ull;
    int vertexCount = 0, indexCount = 0;
    std::weak_ptr<Mesh> owner;
};

class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    /// The GPU copy of `mesh`, brought up to date: positions alone when only they changed.
    GpuMesh& upload(const std::shared_ptr<Mesh>& mesh, RenderStats& stats);
    /// Frees the GPU copies of meshes nobody holds any more.
    void sweep();

private:
    static void release(GpuMesh& g);
    static void uploadWhole(GpuMesh& g, const Mesh& m);

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
};

}  // namespace platform::detail

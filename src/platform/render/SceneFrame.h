#pragma once
// One frame of the scene as the passes draw it: the main camera's view and frustum, the frame's
// lighting and fog, and the calls every pass makes to set a surface and draw a mesh. Private
// to the render module.

#include <memory>

#include "platform/core/Math.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform::detail {

class SceneFrame {
public:
    SceneFrame(GpuResources& gpu, RenderStats& stats, const RenderSettings& settings, const Camera& camera);

    /// Clears to the camera's background and gives every look's program the frame's uniforms:
    /// the view, the drawable size (pixels), the light, the ambient and the fog colour.
    void begin(Vec2 size, const Light* light);
    /// Leaves the GL state as the display's next pass expects it.
    void end();

    /// Whether a mesh with these bounds, placed by `model`, can be in view.
    bool visible(const Mat4& model, const Bounds& bounds) const;
    /// The mesh to draw for `mesh` placed by `model`: its coarse twin where that strays from
    /// the shape by less than half a pixel on screen, else itself. After begin().
    const std::shared_ptr<Mesh>& detailFor(const std::shared_ptr<Mesh>& mesh, const Mat4& model) const;
    /// Binds the look's program with the surface's model matrix, colours and fog.
    void setSurface(const Mat4& model, const Material& mat, Look look, bool fog);
    GpuMesh& upload(const std::shared_ptr<Mesh>& mesh) { return gpu_.meshes.upload(mesh, stats_); }
    void drawMesh(const GpuMesh& gm);
    static Look lookOf(const Material& m) { return m.seeThrough ? kSeeThrough : m.lit ? kLit : kUnlit; }

    const Camera& camera() const { return camera_; }
    Vec3 eye() const { return eye_; }
    GpuResources& gpu() { return gpu_; }
    RenderStats& stats() { return stats_; }

private:
    GpuResources& gpu_;
    RenderStats& stats_;
    const RenderSettings& settings_;
    const Camera& camera_;
    Mat4 viewProj_;
    Vec3 eye_;                 // world position of the camera
    Vec4 planes_[6];           // the frustum, in clip space terms
    float pixelsPerUnit_ = 0;  // on screen, of a length across the view at a clip w of 1
    float fogPerUnit_;         // 1 / (fog end - fog start), per world unit
    float fogAmount_;          // fog at its thickest, in [0, 1]
};

}  // namespace platform::detail

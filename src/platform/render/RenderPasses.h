#pragma once
// The passes of a frame, a file each (Renderer::draw runs them in order). Private to the render
// module.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/SceneFrame.h"

namespace platform::detail {

/// A visible renderer of an opaque material.
struct OpaqueDraw {
    float distance;  // of its bounds' centre from the eye, world units
    const MeshRenderer* renderer;
    Mat4 model;
};

/// One draw of the blended pass: a renderer, a blob shadow or a particle effect.
struct BlendedDraw {
    int order;       // sorting order
    float distance;  // from the eye, world units
    std::uint64_t sequence;
    const MeshRenderer* renderer;
    const BlobShadow* shadow;
    const ParticleEffect* particles;
    Mat4 model;
};

/// The cull: the renderers that can be seen, split by material into the opaque and the
/// blended pass. (CullPass.cpp)
void cullRenderers(SceneFrame& frame, const std::vector<MeshRenderer*>& renderers, std::vector<OpaqueDraw>& opaque,
                   std::vector<BlendedDraw>& blended);

/// Opaque renderers, near to far, lit, depth-tested and depth-written. (OpaquePass.cpp)
void drawOpaque(SceneFrame& frame, std::vector<OpaqueDraw>& opaque);

/// The back faces of each outlined model pushed out along their normals by the outline's
/// width (points, scaled by `dpi`), drawn where the model does not cover them. (OutlinePass.cpp)
void drawOutlines(SceneFrame& frame, const std::vector<Outline*>& outlines, float dpi);

/// Blob shadows, the blended renderers (the cones on the ground, see-through and transparent
/// materials) and particles, sorted by sorting order, then far to near. (BlendedPass.cpp)
void drawBlended(SceneFrame& frame, const std::vector<BlobShadow*>& shadows,
                 const std::vector<ParticleEffect*>& particles, std::vector<BlendedDraw>& blended);

}  // namespace platform::detail

/*
 * Sorts the visible renderers into opaque and blended draws, each with its model matrix and
 * distance from the eye, and counts those out of view.
 */
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderPasses.h"

namespace platform::detail {

void cullRenderers(SceneFrame& frame, const std::vector<MeshRenderer*>& renderers, std::vector<OpaqueDraw>& opaque,
                   std::vector<BlendedDraw>& blended) {
    for (const MeshRenderer* r : renderers) {
        // Nothing to draw, so not counted as culled.
        if (!r->mesh || !r->material || r->mesh->empty()) continue;
        const Mat4 model = r->transform().localToWorld();
        if (!frame.visible(model, r->mesh->bounds())) {
            ++frame.stats().culled;
            continue;
        }
        // Measured to the centre of the bounds, since a mesh's origin may lie far from its shape.
        const float distance = glm::distance(Vec3(model * Vec4{r->mesh->bounds().center, 1}), frame.eye());
        if (r->material->blended())
            blended.push_back({r->sortingOrder, distance, r->sequenceNumber(), r, nullptr, nullptr, model});
        else
            opaque.push_back({distance, r, model});
    }
}

}  // namespace platform::detail

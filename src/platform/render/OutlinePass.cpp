/*
 * Draws the opaque, visible meshes under each outline's object once more in the outline's colour,
 * with front faces culled so that only their far sides are drawn.
 */
#include <epoxy/gl.h>

#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/RenderPasses.h"

namespace platform::detail {

void drawOutlines(SceneFrame& frame, const std::vector<Outline*>& outlines, float dpi) {
    std::vector<MeshRenderer*> parts;
    glCullFace(GL_FRONT);
    for (const Outline* o : outlines) {
        if (o->width <= 0) continue;
        parts.clear();
        o->object().getComponentsInChildren<MeshRenderer>(parts, false);
        Material ink;
        ink.color = o->color;
        // The program must be in use before glUniform1f writes to it; a width of 3 at a dpi of 2
        // gives 6.
        glUniform1f(frame.gpu().use(kOutlineInk).uOutlinePx, o->width * dpi);
        for (const MeshRenderer* r : parts) {
            // The null tests stand before the calls through mesh and material, so a part lacking
            // either is skipped.
            if (!r->isActiveAndEnabled() || !r->mesh || !r->material || r->mesh->empty() || r->material->blended())
                continue;
            const Mat4 model = r->transform().localToWorld();
            if (!frame.visible(model, r->mesh->bounds())) continue;
            GpuMesh& gm = frame.upload(frame.detailFor(r->mesh, model));
            frame.setSurface(model, ink, kOutlineInk, false);
            frame.drawMesh(gm);
        }
    }
    glCullFace(GL_BACK);
}

}  // namespace platform::detail

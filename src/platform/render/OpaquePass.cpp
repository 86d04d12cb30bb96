#include <algorithm>

#include <epoxy/gl.h>

#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderPasses.h"

namespace platform::detail {

void drawOpaque(SceneFrame& frame, std::vector<OpaqueDraw>& opaque) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // the game's triangles are clockwise seen from the front
    glCullFace(GL_BACK);
    // Near to far: what stands in front fills the depth buffer first, and the early depth
    // test spares shading what it hides.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const OpaqueDraw& a, const OpaqueDraw& b) { return a.distance < b.distance; });
    for (const OpaqueDraw& o : opaque) {
        const Material& mat = *o.renderer->material;
        GpuMesh& gm = frame.upload(frame.detailFor(o.renderer->mesh, o.model));
        if (mat.doubleSided) glDisable(GL_CULL_FACE);
        frame.setSurface(o.model, mat, SceneFrame::lookOf(mat), mat.fog);
        frame.drawMesh(gm);
        if (mat.doubleSided) glEnable(GL_CULL_FACE);
    }
}

}  // namespace platform::detail

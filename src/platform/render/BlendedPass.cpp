/*
 * Draws the see-through part of a frame. Shadows and live particle effects join the blended meshes
 * the caller has gathered, and the one list is sorted and drawn in that order, because nothing
 * here writes depth to sort out overlaps later. Particle ranges are matched to draws by index, so
 * the list must keep its order once they are streamed. Each draw that changes culling or blending
 * puts it back for the next.
 */
#include <algorithm>
#include <cstddef>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderPasses.h"

namespace platform::detail {

namespace {

void addShadowsAndParticles(Vec3 eye, const std::vector<BlobShadow*>& shadows,
                            const std::vector<ParticleEffect*>& particles, std::vector<BlendedDraw>& blended) {
    for (const BlobShadow* s : shadows) {
        const Vec3 c = s->discCenter();
        // The scale is the diameter: the default radius 0.55 gives 1.1 along x and z.
        const Mat4 model = glm::scale(glm::translate(Mat4{1}, c), Vec3{2 * s->radius, 1, 2 * s->radius});
        blended.push_back({s->sortingOrder, glm::distance(c, eye), s->sequenceNumber(), nullptr, s, nullptr, model});
    }
    // An effect sorts as a whole by its own position, not particle by particle.
    for (const ParticleEffect* p : particles)
        if (!p->particles().empty())
            blended.push_back({p->sortingOrder, glm::distance(p->transform().position(), eye), p->sequenceNumber(),
                               nullptr, nullptr, p, Mat4{1}});
}

/// Back to front within each sorting order; ties to the older component.
void sortBackToFront(std::vector<BlendedDraw>& blended) {
    // Order outranks distance: a shadow at -100 is drawn before a mesh at 1, however near it is.
    // std::sort is not stable, so without the sequence equal draws could swap between frames.
    std::sort(blended.begin(), blended.end(), [](const BlendedDraw& a, const BlendedDraw& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.sequence < b.sequence;
    });
}

/// Every effect's particles into the one stream, up front: each draw's range (none for the
/// draws that are not particles).
std::vector<ParticleBatch::Range> streamParticles(SceneFrame& frame, const std::vector<BlendedDraw>& blended) {
    const Vec3 right = frame.camera().transform().right(), up = frame.camera().transform().up();
    ParticleBatch& batch = frame.gpu().particles;
    batch.clear();
    // One slot per draw, so that ranges[i] belongs to blended[i]; meshes and shadows keep the
    // default.
    std::vector<ParticleBatch::Range> ranges(blended.size());
    for (std::size_t i = 0; i < blended.size(); ++i) {
        if (!blended[i].particles) continue;
        ranges[i] = batch.add(*blended[i].particles, right, up);
        frame.stats().particles += static_cast<int>(ranges[i].count);
    }
    // Uploaded once, after the last add and before the first draw.
    batch.upload();
    return ranges;
}

void drawRenderer(SceneFrame& frame, const BlendedDraw& b) {
    const Material& mat = *b.renderer->material;
    GpuMesh& gm = frame.upload(frame.detailFor(b.renderer->mesh, b.model));
    if (mat.doubleSided) glDisable(GL_CULL_FACE);
    frame.setSurface(b.model, mat, SceneFrame::lookOf(mat), mat.fog);
    frame.drawMesh(gm);
    if (mat.doubleSided) glEnable(GL_CULL_FACE);
}

void drawShadow(SceneFrame& frame, const BlendedDraw& b) {
    Material ink;
    // Black ink only darkens: where alpha is 0.35, the floor keeps 65% of its colour.
    ink.color = {0, 0, 0, std::clamp(b.shadow->opacity, 0.0f, 1.0f)};
    frame.setSurface(b.model, ink, kSoftDisc, true);
    frame.drawMesh(frame.upload(frame.gpu().disc));
}

void drawParticles(SceneFrame& frame, const BlendedDraw& b, ParticleBatch::Range range) {
    Material white;
    frame.setSurface(Mat4{1}, white, kSoftDisc, true);
    // Additive particles keep the full colour behind them. The blend function set below must match
    // drawBlended's, or later draws would blend differently.
    if (b.particles->additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_CULL_FACE);
    frame.gpu().particles.draw(range, frame.stats());
    glEnable(GL_CULL_FACE);
    if (b.particles->additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

void drawBlended(SceneFrame& frame, const std::vector<BlobShadow*>& shadows,
                 const std::vector<ParticleEffect*>& particles, std::vector<BlendedDraw>& blended) {
    addShadowsAndParticles(frame.eye(), shadows, particles, blended);
    sortBackToFront(blended);
    const std::vector<ParticleBatch::Range> ranges = streamParticles(frame, blended);

    // Depth-tested without depth writes, pulled slightly towards the camera.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.35 over 1 gives 0.35 +
    // 0.65 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);  // flat decals over the floor win the depth test
    for (std::size_t i = 0; i < blended.size(); ++i) {
        const BlendedDraw& b = blended[i];
        if (b.renderer)
            drawRenderer(frame, b);
        else if (b.shadow)
            drawShadow(frame, b);
        else if (b.particles && ranges[i].count > 0)
            drawParticles(frame, b, ranges[i]);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Depth clears and opaque draws obey this mask too, so it goes back on.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace platform::detail

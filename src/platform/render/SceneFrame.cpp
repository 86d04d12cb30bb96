/*
 * Turns a camera into the matrices, planes and fog factors of one frame, then feeds them to GL.
 * The constructor copies the view once, so moving the camera afterwards does not change the frame.
 * begin() must come before detailFor() and the draws, since it sets the pixel scale and the
 * uniforms that setSurface() does not repeat. For each draw, setSurface() binds the program and
 * drawMesh() then issues the call and counts it.
 */
#include "platform/render/SceneFrame.h"

#include <algorithm>

#include <epoxy/gl.h>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace platform::detail {

namespace {

// The shader's gamma: a colour squared is its linear value.
Vec3 linear(Color c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }

/// The most `model` stretches any length: a radius in its mesh is at most this times longer.
float largestScale(const Mat4& model) {
    return std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
}

}  // namespace

SceneFrame::SceneFrame(GpuResources& gpu, RenderStats& stats, const RenderSettings& settings, const Camera& camera)
    : gpu_(gpu), stats_(stats), settings_(settings), camera_(camera), viewProj_(camera.viewProjection()),
      eye_(camera.transform().position()) {
    // Transposed, t[i] is row i of the matrix. Clip space keeps -w <= x, y, z <= w, so the sum and
    // difference of row 3 with each other row give planes that are positive inside. They are not
    // normalised.
    const Mat4 t = glm::transpose(viewProj_);
    const Vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    std::copy(std::begin(planes), std::end(planes), planes_);
    // The floor keeps the divisor positive when fogEnd is at or before fogStart. The defaults of
    // 30 and 120 give 1/90 per unit.
    fogPerUnit_ = 1.0f / std::max(settings_.fogEnd - settings_.fogStart, 1e-3f);
    fogAmount_ = std::clamp(settings_.fogMaxAmount, 0.0f, 1.0f);
}

void SceneFrame::begin(Vec2 size, const Light* light) {
    // A length across the view at clip w of 1 spans the projection's y scale of the half height.
    pixelsPerUnit_ = glm::length(Vec3(viewProj_[0][1], viewProj_[1][1], viewProj_[2][1])) * 0.5f * size.y;
    // The background is not passed through linear(): a clear writes it straight to the target,
    // with no shader to encode it again.
    const Color bg = camera_.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);  // the display has just cleared the depth of the scene's target

    const Vec3 lightDir = light ? light->direction() : Vec3{0, -1, 0};
    // Without a light the colour is zero, so the default downward direction adds nothing and the
    // ambient remains.
    const Vec3 lightColor = light ? linear(light->color) * std::max(0.0f, light->intensity) : Vec3{0};
    const Vec3 sky = linear(settings_.ambientSky) * settings_.ambientIntensity;
    const Vec3 ground = linear(settings_.ambientGround) * settings_.ambientIntensity;
    const Vec3 fogColor = linear(settings_.fogColor);
    const float wrap = std::clamp(settings_.wrap, 0.0f, 1.0f);
    for (const LookProgram& p : gpu_.programs()) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, &viewProj_[0][0]);
        glUniform2f(p.uScreen, size.x, size.y);
        glUniform3fv(p.uCameraPos, 1, &eye_[0]);
        glUniform3fv(p.uLightDir, 1, &lightDir[0]);
        glUniform3fv(p.uLightColor, 1, &lightColor[0]);
        glUniform3fv(p.uSky, 1, &sky[0]);
        glUniform3fv(p.uGround, 1, &ground[0]);
        // A wrap of 0.3 sends 1 / 1.3, about 0.77, as the second value; the clamp keeps that
        // divisor between 1 and 2.
        glUniform2f(p.uWrap, wrap, 1.0f / (1.0f + wrap));
        glUniform3fv(p.uFogColor, 1, &fogColor[0]);
    }
    gpu_.forgetCurrent();
    glVertexAttrib4f(4, 1, 1, 1, 1);  // meshes carry no colours of their own
}

void SceneFrame::end() {
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glUseProgram(0);
}

bool SceneFrame::visible(const Mat4& model, const Bounds& b) const {
    const Vec3 c = Vec3(model * Vec4{b.center, 1});
    const float scale = largestScale(model);
    // The box is tested as a sphere around it: extents of (1, 1, 1) at scale 2 give a radius of
    // about 3.46. A box just outside a corner of the view can therefore still pass.
    const float r = glm::length(b.extents) * scale;
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), c) + p.w < -r * glm::length(Vec3(p))) return false;
    return true;
}

// The result can be a reference to the caller's own argument, so it must not outlive that pointer.
const std::shared_ptr<Mesh>& SceneFrame::detailFor(const std::shared_ptr<Mesh>& mesh, const Mat4& model) const {
    const std::shared_ptr<Mesh>& coarse = mesh->coarse();
    if (!coarse || coarse->empty()) return mesh;
    const float w = (viewProj_ * model * Vec4{mesh->bounds().center, 1}).w;
    if (w <= 1e-4f) return mesh;  // at the eye or behind it
    const float scale = largestScale(model);
    constexpr float kMostStrayPx = 0.5f;
    // With a deviation of 0.01, scale 1 and 900 pixels per unit, w of 10 gives 0.9 px and keeps
    // the full mesh, while w of 20 gives 0.45 px and takes the coarse one. Before begin() the
    // pixel scale is 0, which would pass this test at any distance.
    return mesh->coarseDeviation() * scale * pixelsPerUnit_ / w < kMostStrayPx ? coarse : mesh;
}

void SceneFrame::setSurface(const Mat4& model, const Material& mat, Look look, bool fog) {
    const LookProgram& p = gpu_.use(look);
    glUniformMatrix4fv(p.uModel, 1, GL_FALSE, &model[0][0]);
    if (p.uNormalMat >= 0) {
        // The inverse transpose keeps normals perpendicular to the surface under uneven scaling. A
        // program without this uniform has a negative location and is spared the inverse.
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix3fv(p.uNormalMat, 1, GL_FALSE, &normalMat[0][0]);
    }
    glUniform1f(p.uTwoSided, mat.doubleSided ? 1.0f : 0.0f);
    glUniform4f(p.uColor, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
    const Vec3 emissive = linear(mat.emissive), rim = linear(mat.rimColor);
    glUniform3fv(p.uEmissive, 1, &emissive[0]);
    glUniform3fv(p.uRim, 1, &rim[0]);
    // Fog needs both the caller's flag and the setting; an amount of 0 switches it off while the
    // range is still sent.
    glUniform3f(p.uFog, settings_.fogStart, fogPerUnit_, fog && settings_.fog ? fogAmount_ : 0.0f);
}

void SceneFrame::drawMesh(const GpuMesh& gm) {
    glBindVertexArray(gm.vao);
    glDrawElements(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += gm.indexCount / 3;
}

}  // namespace platform::detail

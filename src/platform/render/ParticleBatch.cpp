/*
 * Turns particles into quads on the CPU and draws them from one shared vertex buffer. A frame runs
 * in a fixed order: clear, add for each effect, upload once, then draw with the ranges that add
 * returned. Those ranges count quads, and they hold only until the next clear.
 */
#include "platform/render/ParticleBatch.h"

#include <algorithm>
#include <cstdint>

#include "platform/render/ParticleEffect.h"

namespace platform::detail {

ParticleBatch::ParticleBatch() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
}

ParticleBatch::~ParticleBatch() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
}

ParticleBatch::Range ParticleBatch::add(const ParticleEffect& fx, Vec3 right, Vec3 up) {
    Range range;
    range.first = stream_.size() / kFloatsPerQuad;
    for (const ParticleEffect::Particle& p : fx.particles()) {
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Size and alpha run linearly from their start value to the end scale over the particle's
        // life: size 2 with endSizeScale 0 at half its life gives a half width of 0.5 * 2 * (1 -
        // 0.5) = 0.5.
        const float half = 0.5f * p.size * (1.0f + (fx.endSizeScale - 1.0f) * life);
        const float alpha = p.color.a * (1.0f + (fx.endAlpha - 1.0f) * life);
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2& k : corners) {
            const Vec3 v = p.position + (right * k.x + up * k.y) * half;
            stream_.insert(stream_.end(), {v.x, v.y, v.z, 0.5f + 0.5f * k.x, 0.5f + 0.5f * k.y, p.color.r, p.color.g,
                                           p.color.b, alpha});
        }
    }
    range.count = stream_.size() / kFloatsPerQuad - range.first;
    return range;
}

void ParticleBatch::upload() {
    if (stream_.empty()) return;
    const std::size_t quads = stream_.size() / kFloatsPerQuad;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream_.size() * sizeof(float)), stream_.data(),
                 GL_STREAM_DRAW);
    // The indices follow the same pattern for every quad, so they are rebuilt only when the stream
    // outgrows them, at least doubling: from 100 quads, a need of 120 makes 200. The first upload
    // with particles always comes through here, which also sets the vertex layout.
    if (quads > quads_) {
        quads_ = std::max<std::size_t>(quads, 2 * quads_);
        std::vector<std::uint32_t> idx;
        idx.reserve(quads_ * 6);
        for (std::uint32_t q = 0; q < quads_; ++q)
            idx.insert(idx.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
        // The vertex array records this binding and the attribute pointers, so vao_ has to be
        // bound by now. Later uploads refill the same vbo_ and leave both valid.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        const GLsizei stride = 9 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    }
    glBindVertexArray(0);
}

void ParticleBatch::draw(Range range, RenderStats& stats) const {
    glBindVertexArray(vao_);
    // The offset is in bytes: a range starting at quad 10 begins at 10 * 6 * 4 = 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(range.first * 6 * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(range.count * 2);
}

}  // namespace platform::detail

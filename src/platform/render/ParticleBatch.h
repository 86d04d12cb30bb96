#pragma once
// Every particle of a frame as a camera-facing quad in one vertex stream, sent once and drawn
// a range per effect, in the blended pass's order. Private to the render module.

#include <cstddef>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace platform::detail {

class ParticleBatch {
public:
    ParticleBatch();
    ~ParticleBatch();
    ParticleBatch(const ParticleBatch&) = delete;
    ParticleBatch& operator=(const ParticleBatch&) = delete;

    /// One effect's quads in the stream.
    struct Range {
        std::size_t first = 0, count = 0;
    };

    /// Empties the stream for a new frame.
    void clear() { stream_.clear(); }
    /// Appends the effect's particles as quads facing along the camera's right and up axes.
    Range add(const ParticleEffect& fx, Vec3 right, Vec3 up);
    /// Sends the stream, and an index buffer for it when the one there is too short.
    void upload();
    void draw(Range range, RenderStats& stats) const;

private:
    static constexpr std::size_t kFloatsPerQuad = 36;  // 4 corners: position, uv, colour

    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    std::size_t quads_ = 0;  // quads the index buffer holds
    std::vector<float> stream_;
};

}  // namespace platform::detail

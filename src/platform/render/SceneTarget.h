#pragma once
// Where the scene is drawn: a multisampled colour and depth target of our own, resolved into
// the window each frame. Multisampled window visuals are not offered everywhere (and Mesa's
// software rasteriser under Xvfb drops samples of them), so the window never multisamples.
// Without antialiasing the scene draws straight into the window, which then has the depth
// buffer. Private to the render module.
//
// The target's GL objects belong to the window's context: release() frees them while it is
// current; the destructor leaves them to the context.

#include <epoxy/gl.h>

namespace platform {
class Log;
}

namespace platform::detail {

class SceneTarget {
public:
    explicit SceneTarget(Log& log) : log_(log) {}
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    /// The samples to ask for: `antialiasing`, as far as the driver goes. `windowDepth`: the
    /// window has a depth buffer to draw a single-sampled scene in.
    void configure(int antialiasing, bool windowDepth);
    /// A target for a drawable of w x h pixels, made again when the size changed. A driver
    /// that cannot multisample it gets a single-sampled one, with a warning.
    void prepare(int w, int h);
    /// Binds where the scene draws: the target, or the window when there is none.
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
    /// Copies the drawn w x h scene into the window's back buffer.
    void resolve(int w, int h) const;
    void release();
    /// Samples per pixel, as the driver made them.
    int samples() const { return samples_; }

private:
    bool make(int w, int h, int sampleCount);

    Log& log_;
    int samples_ = 1;
    bool windowDepth_ = false;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;  // pixels
};

}  // namespace platform::detail

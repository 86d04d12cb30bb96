#include "platform/render/SceneTarget.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform::detail {

void SceneTarget::configure(int antialiasing, bool windowDepth) {
    windowDepth_ = windowDepth;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::max(1, std::min(antialiasing, static_cast<int>(maxSamples)));
}

void SceneTarget::prepare(int w, int h) {
    if ((samples_ <= 1 && windowDepth_) || (fbo_ && w == width_ && h == height_)) return;
    release();
    if (w <= 0 || h <= 0) return;
    if (samples_ > 1 && !make(w, h, samples_)) {
        log_.warn("display: no {}x multisampled target here; drawing without multisampling", samples_);
        samples_ = 1;
    }
    if (samples_ <= 1 && !make(w, h, 0)) {
        log_.error("display: no target for the scene here; it is drawn without depth");
        return;
    }
    width_ = w;
    height_ = h;
}

/// Colour and depth of `sampleCount` samples (0 for plain single-sample buffers); false, with
/// nothing left behind, when the driver cannot draw into them.
bool SceneTarget::make(int w, int h, int sampleCount) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_RGBA8, w, h);
    GLint made = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &made);
    // Depth alone: nothing draws with a stencil, and a software rasteriser tests and clears a
    // depth buffer without one faster (it keeps no stencil bits beside each depth).
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        release();
        return false;
    }
    samples_ = std::max(1, static_cast<int>(made));
    return true;
}

void SceneTarget::resolve(int w, int h) const {
    if (!fbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

}  // namespace platform::detail

#pragma once
// What the renderer keeps on the GPU from frame to frame: the look programs, the meshes' copies
// and the particle stream. Made with the first frame drawn, in the display's context. Private
// to the render module.

#include <memory>
#include <vector>

#include "platform/render/GpuMeshCache.h"
#include "platform/render/LookProgram.h"
#include "platform/render/ParticleBatch.h"

namespace platform::detail {

class GpuResources {
public:
    explicit GpuResources(Log& log);
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    /// Makes `look` the current program; the one in use stays bound.
    const LookProgram& use(Look look);
    /// After programs were bound behind use()'s back: the next use binds again.
    void forgetCurrent() { current_ = kLookCount; }
    const std::vector<LookProgram>& programs() const { return programs_; }

    GpuMeshCache meshes;
    ParticleBatch particles;
    std::shared_ptr<Mesh> disc;  // the unit quad blob shadows are drawn on

private:
    std::vector<LookProgram> programs_;  // by look
    Look current_ = kLookCount;
};

}  // namespace platform::detail

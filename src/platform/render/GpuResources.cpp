#include "platform/render/GpuResources.h"

#include "platform/render/MeshLibrary.h"

namespace platform::detail {

GpuResources::GpuResources(Log& log) {
    for (int look = 0; look < kLookCount; ++look)
        programs_.emplace_back(static_cast<Look>(look), log);
    disc = meshes::plane(1.0f, 1.0f, 1);
    // The game compiles no shader after these (the UI's were compiled with the window): the
    // compiler's library of built-in functions can go, some 6 MB of a windowed game in Mesa.
    glReleaseShaderCompiler();
}

GpuResources::~GpuResources() {
    for (const LookProgram& p : programs_)
        glDeleteProgram(p.id);
}

const LookProgram& GpuResources::use(Look look) {
    const LookProgram& p = programs_[static_cast<std::size_t>(look)];
    if (current_ != look) glUseProgram(p.id);
    current_ = look;
    return p;
}

}  // namespace platform::detail

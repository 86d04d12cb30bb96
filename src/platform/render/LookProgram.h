#pragma once
// The renderer's shader programs, one per look. Private to the render module.

#include <epoxy/gl.h>

namespace platform {
class Log;
}

namespace platform::detail {

// One program per look, built from the same source: each computes only what its look needs,
// and only the soft disc may discard, so the others keep the early depth test (a software
// rasteriser then skips shading what is hidden).
enum Look { kLit, kUnlit, kSeeThrough, kSoftDisc, kOutlineInk, kLookCount };

/// One look's program and where its uniforms are (-1 for those it does not use).
struct LookProgram {
    GLuint id = 0;
    GLint uModel, uViewProj, uNormalMat, uOutlinePx, uScreen, uColor, uEmissive, uRim, uLightDir, uLightColor, uSky,
        uGround, uWrap, uTwoSided, uCameraPos, uFogColor, uFog;

    /// Compiles and links the look's program; a shader that fails is logged.
    LookProgram(Look look, Log& log);
};

}  // namespace platform::detail

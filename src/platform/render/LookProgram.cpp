#include "platform/render/LookProgram.h"

#include <array>

#include "platform/core/Log.h"

namespace platform::detail {

namespace {

// The source of each look: LOOK is one of
//   0 lit: soft (wrapped) lambert + hemisphere ambient     1 unlit: the flat colour
//   2 see-through: faint body, bright rim                   3 soft disc: round falloff over uv (shadows, particles)
// and OUTLINE pushes the hull out (the ink of outlines is the flat colour).
constexpr std::array<const char*, kLookCount> kLookDefines = {"#define LOOK 0\n", "#define LOOK 1\n",
                                                              "#define LOOK 2\n", "#define LOOK 3\n",
                                                              "#define LOOK 1\n#define OUTLINE\n"};

// What both stages read.
constexpr const char* kUniforms = R"(
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform float uOutlinePx;
uniform vec2 uScreen;
uniform vec4 uColor;
uniform vec3 uEmissive;  // linear
uniform vec3 uRim;       // linear
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec2 uWrap;      // the wrap, and 1 / (1 + wrap)
uniform float uTwoSided; // 1 when back faces are drawn too
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;       // start, 1 / (end - start), amount at the end (0 without fog)
// A gamma of 2 (square and square root): close to sRGB, and a fraction of pow()'s cost on
// software rasterisers.
vec3 toLinear(vec3 c) { return c * c; }
vec3 toScreen(vec3 c) { return sqrt(max(c, vec3(0.0))); }
)";

// The lit look is lit at the vertices: its light is linear in the normal (wrapped lambert and
// a hemisphere), so across a triangle it hardly differs from lighting each pixel, and a
// software rasteriser then shades a pixel with a fog mix and a square root alone. Only what
// a look reads is passed on to its pixels.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec3 aOutlineNormal;
layout(location = 4) in vec4 aColor;
out vec3 vWorld;
out vec4 vColor;  // linear; lit too in the lit look (the particles' own colour in the soft disc)
#if LOOK == 2
out vec3 vNormal;
#endif
#if LOOK == 3
out vec2 vUV;
#endif
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vec4 tint = uColor * aColor;
#if LOOK == 0
    vec3 n = normalize(uNormalMat * aNormal);
    if (uTwoSided > 0.5 && dot(n, uCameraPos - vWorld) < 0.0) n = -n;  // its back, seen
    float diffuse = clamp((dot(n, -uLightDir) + uWrap.x) * uWrap.y, 0.0, 1.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vColor = vec4(toLinear(tint.rgb) * (ambient + uLightColor * diffuse), tint.a);
#elif LOOK == 3
    vColor = tint;
    vUV = aUV;
#else
    vColor = vec4(toLinear(tint.rgb), tint.a);
#endif
#if LOOK == 2
    vNormal = uNormalMat * aNormal;
#endif
    vec4 clip = uViewProj * world;
#ifdef OUTLINE
    // Push the hull out along its smoothed normal by a fixed number of pixels.
    vec2 o = (uViewProj * vec4(normalize(uNormalMat * aOutlineNormal), 0.0)).xy;
    float len = length(o);
    if (len > 1e-6) clip.xy += o / len * uOutlinePx * 2.0 / uScreen * clip.w;
#endif
    gl_Position = clip;
}
)";

constexpr const char* kFragmentShader = R"(
in vec3 vWorld;
in vec4 vColor;
#if LOOK == 2
in vec3 vNormal;
#endif
#if LOOK == 3
in vec2 vUV;
#endif
out vec4 oColor;
void main() {
#if LOOK == 3
    vec3 color = toLinear(vColor.rgb);
#else
    vec3 color = vColor.rgb;
#endif
    float alpha = vColor.a;
#if LOOK == 2
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float facing = abs(dot(n, normalize(uCameraPos - vWorld)));
    float rim = (1.0 - facing) * (1.0 - facing);
    color = mix(color, uRim, rim);
    alpha *= mix(0.12, 0.85, rim);
#elif LOOK == 3
    float r = length(vUV * 2.0 - 1.0);
    alpha *= 1.0 - smoothstep(0.3, 1.0, r);
    if (alpha < 0.004) discard;
#endif
    color += uEmissive;
    float f = clamp((distance(vWorld, uCameraPos) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
#if LOOK == 3
    alpha *= 1.0 - f;
#else
    color = mix(color, uFogColor, f);
#endif
    oColor = vec4(toScreen(color), alpha);
}
)";

GLuint compile(GLenum type, const char* look, const char* source, Log& log) {
    const char* parts[4] = {"#version 330 core\n", look, kUniforms, source};
    GLuint s = glCreateShader(type);
    glShaderSource(s, 4, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[2048];
        glGetShaderInfoLog(s, sizeof text, nullptr, text);
        log.error("renderer: shader does not compile: {}", text);
    }
    return s;
}

}  // namespace

LookProgram::LookProgram(Look look, Log& log) {
    const char* defines = kLookDefines[static_cast<std::size_t>(look)];
    const GLuint vs = compile(GL_VERTEX_SHADER, defines, kVertexShader, log);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, defines, kFragmentShader, log);
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048];
        glGetProgramInfoLog(id, sizeof text, nullptr, text);
        log.error("renderer: shaders do not link: {}", text);
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
    uModel = at("uModel");
    uViewProj = at("uViewProj");
    uNormalMat = at("uNormalMat");
    uOutlinePx = at("uOutlinePx");
    uScreen = at("uScreen");
    uColor = at("uColor");
    uEmissive = at("uEmissive");
    uRim = at("uRim");
    uLightDir = at("uLightDir");
    uLightColor = at("uLightColor");
    uSky = at("uSky");
    uGround = at("uGround");
    uWrap = at("uWrap");
    uTwoSided = at("uTwoSided");
    uCameraPos = at("uCameraPos");
    uFogColor = at("uFogColor");
    uFog = at("uFog");
}

}  // namespace platform::detail

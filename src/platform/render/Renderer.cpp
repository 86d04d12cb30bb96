#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Game.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Light.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/VirtualCamera.h"

namespace platform {
namespace {

// One program per look, built from the same source: each computes only what its look needs,
// and only the soft disc may discard, so the others keep the early depth test (a software
// rasteriser then skips shading what is hidden).
enum Look { kLit, kUnlit, kSeeThrough, kSoftDisc, kOutlineInk, kLookCount };

// The source of each look: LOOK is one of
//   0 lit: soft (wrapped) lambert + hemisphere ambient     1 unlit: the flat colour
//   2 see-through: faint body, bright rim                   3 soft disc: round falloff over uv (shadows, particles)
// and OUTLINE pushes the hull out (the ink of outlines is the flat colour).
constexpr std::array<const char*, kLookCount> kLookDefines = {"#define LOOK 0\n", "#define LOOK 1\n",
                                                              "#define LOOK 2\n", "#define LOOK 3\n",
                                                              "#define LOOK 1\n#define OUTLINE\n"};

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec3 aOutlineNormal;
layout(location = 4) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform float uOutlinePx;
uniform vec2 uScreen;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMat * aNormal;
    vUV = aUV;
    vColor = aColor;
    vec4 clip = uViewProj * world;
#ifdef OUTLINE
    // Push the hull out along its smoothed normal by a fixed number of pixels.
    vec2 n = (uViewProj * vec4(normalize(uNormalMat * aOutlineNormal), 0.0)).xy;
    float len = length(n);
    if (len > 1e-6) clip.xy += n / len * uOutlinePx * 2.0 / uScreen * clip.w;
#endif
    gl_Position = clip;
}
)";

constexpr const char* kFragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmissive;  // linear
uniform vec3 uRim;       // linear
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec2 uWrap;      // the wrap, and 1 / (1 + wrap)
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;       // start, 1 / (end - start), amount at the end (0 without fog)
out vec4 oColor;
// A gamma of 2 (square and square root): close to sRGB, and a fraction of pow()'s cost on
// software rasterisers.
vec3 toLinear(vec3 c) { return c * c; }
vec3 toScreen(vec3 c) { return sqrt(max(c, vec3(0.0))); }
void main() {
    vec4 tint = uColor * vColor;
    vec3 color = toLinear(tint.rgb);
    float alpha = tint.a;
#if LOOK == 0 || LOOK == 2
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#endif
#if LOOK == 0
    float diffuse = clamp((dot(n, -uLightDir) + uWrap.x) * uWrap.y, 0.0, 1.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    color *= ambient + uLightColor * diffuse;
#elif LOOK == 2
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

// The shader's gamma: a colour squared is its linear value.
Vec3 linear(Color c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }

GLuint compile(GLenum type, const char* look, const char* source, Log& log) {
    const char* parts[3] = {"#version 330 core\n", look, source};
    GLuint s = glCreateShader(type);
    glShaderSource(s, 3, parts, nullptr);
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

/// One look's program and where its uniforms are (-1 for those it does not use).
struct Program {
    GLuint id = 0;
    GLint uModel, uViewProj, uNormalMat, uOutlinePx, uScreen, uColor, uEmissive, uRim, uLightDir, uLightColor, uSky,
        uGround, uWrap, uCameraPos, uFogColor, uFog;

    Program(const char* look, Log& log) {
        const GLuint vs = compile(GL_VERTEX_SHADER, look, kVertexShader, log);
        const GLuint fs = compile(GL_FRAGMENT_SHADER, look, kFragmentShader, log);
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
        uCameraPos = at("uCameraPos");
        uFogColor = at("uFogColor");
        uFog = at("uFog");
    }
};

struct GpuMesh {
    GLuint vao = 0, positions = 0, rest = 0, indices = 0;
    std::uint64_t positionsVersion = ~0ull, layoutVersion = ~0ull;
    int vertexCount = 0, indexCount = 0;
    std::weak_ptr<Mesh> owner;
};

// Vertices that share a position share one outline normal, so the pushed-out hull of a
// flat-shaded box stays closed at its edges.
std::vector<Vec3> outlineNormals(const Mesh& m) {
    const auto& p = m.vertices();
    const auto& n = m.normals();
    std::map<std::tuple<long, long, long>, Vec3> sums;
    auto key = [](Vec3 v) {
        return std::tuple<long, long, long>{std::lround(v.x * 1e4f), std::lround(v.y * 1e4f), std::lround(v.z * 1e4f)};
    };
    const Vec3 centre = m.bounds().center;
    std::vector<Vec3> own(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        own[i] = n.size() == p.size() ? n[i] : math::normalize(p[i] - centre);
        sums[key(p[i])] += own[i];
    }
    std::vector<Vec3> out(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec3 s = math::normalize(sums[key(p[i])]);
        out[i] = glm::dot(s, s) > 0 ? s : own[i];
    }
    return out;
}

}  // namespace

struct Renderer::Gpu {
    explicit Gpu(Log& log) {
        for (int look = 0; look < kLookCount; ++look)
            programs.emplace_back(kLookDefines[static_cast<std::size_t>(look)], log);
        disc = meshes::plane(1.0f, 1.0f, 1);
        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleVbo);
        glGenBuffers(1, &particleEbo);
    }
    ~Gpu() {
        for (auto& [key, g] : meshes)
            release(g);
        glDeleteVertexArrays(1, &particleVao);
        glDeleteBuffers(1, &particleVbo);
        glDeleteBuffers(1, &particleEbo);
        for (const Program& p : programs)
            glDeleteProgram(p.id);
    }

    static void release(GpuMesh& g) {
        if (g.vao) glDeleteVertexArrays(1, &g.vao);
        GLuint buffers[3] = {g.positions, g.rest, g.indices};
        glDeleteBuffers(3, buffers);
        g = GpuMesh{};
    }

    /// The GPU copy of `mesh`, brought up to date: positions alone when only they changed.
    GpuMesh& upload(const std::shared_ptr<Mesh>& mesh, RenderStats& stats) {
        GpuMesh& g = meshes[mesh.get()];
        if (g.vao && g.owner.lock() != mesh) release(g);  // a dead mesh's address was reused
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.positions);
            glGenBuffers(1, &g.rest);
            glGenBuffers(1, &g.indices);
            g.owner = mesh;
        }
        const Mesh& m = *mesh;
        if (g.layoutVersion != m.layoutVersion() || g.vertexCount != m.vertexCount()) {
            const std::size_t n = m.vertices().size();
            std::vector<float> rest;
            rest.reserve(n * 8);
            const std::vector<Vec3> outline = outlineNormals(m);
            for (std::size_t i = 0; i < n; ++i) {
                const Vec3 nn = m.normals().size() == n ? m.normals()[i] : Vec3{0, 1, 0};
                const Vec2 uv = m.uvs().size() == n ? m.uvs()[i] : Vec2{0};
                rest.insert(rest.end(), {nn.x, nn.y, nn.z, uv.x, uv.y, outline[i].x, outline[i].y, outline[i].z});
            }
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.positions);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Vec3)), m.vertices().data(),
                         GL_DYNAMIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
            glBindBuffer(GL_ARRAY_BUFFER, g.rest);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(rest.size() * sizeof(float)), rest.data(),
                         GL_STATIC_DRAW);
            const GLsizei stride = 8 * sizeof(float);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.triangles().size() * sizeof(std::uint32_t)),
                         m.triangles().data(), GL_STATIC_DRAW);
            glBindVertexArray(0);
            g.layoutVersion = m.layoutVersion();
            g.positionsVersion = m.positionsVersion();
            g.vertexCount = m.vertexCount();
            g.indexCount = m.indexCount();
            ++stats.fullUploads;
        } else if (g.positionsVersion != m.positionsVersion()) {
            glBindBuffer(GL_ARRAY_BUFFER, g.positions);
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m.vertices().size() * sizeof(Vec3)),
                            m.vertices().data());
            g.positionsVersion = m.positionsVersion();
            ++stats.positionUploads;
        }
        return g;
    }

    /// Frees the GPU copies of meshes nobody holds any more.
    void sweep() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    /// Makes `look` the current program; the one in use stays bound.
    const Program& use(Look look) {
        const Program& p = programs[static_cast<std::size_t>(look)];
        if (current != look) glUseProgram(p.id);
        current = look;
        return p;
    }

    std::vector<Program> programs;  // by look
    Look current = kLookCount;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::shared_ptr<Mesh> disc;
    GLuint particleVao = 0, particleVbo = 0, particleEbo = 0;
    std::size_t particleQuads = 0;  // quads the index buffer holds
};

Renderer::Renderer(Game& game) : game_(game) {
    if (game.headless()) return;  // keeps the lists; draws nothing
    scenePass_ = game.slot<Display>().addScenePass(0, [this](Vec2 size) { draw(size); });
}

Renderer::~Renderer() {
    if (Display* d = game_.findSlot<Display>()) {
        if (scenePass_) d->removeScenePass(scenePass_);
        if (gpu_ && d->windowed())
            d->makeCurrent();
        else
            gpu_.release();  // the context is gone and its objects with it
    }
}

VirtualCamera* Renderer::liveVirtualCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : virtualCameras_)
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->enableStamp() > best->enableStamp()))
            best = v;
    return best;
}

void Renderer::draw(Vec2 size) {
    stats_ = {};
    Camera* camera = Camera::main(game_);
    if (!camera) return;
    if (!gpu_) gpu_ = std::make_unique<Gpu>(game_.log());
    Gpu& g = *gpu_;
    g.sweep();

    const Color bg = camera->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    const Mat4 viewProj = camera->viewProjection();
    const Vec3 eye = camera->transform().position();
    const float dpi = game_.slot<Display>().dpiScale();

    const Light* light = mainLight();
    const Vec3 lightDir = light ? light->direction() : Vec3{0, -1, 0};
    const Vec3 lightColor = light ? linear(light->color) * std::max(0.0f, light->intensity) : Vec3{0};
    const Vec3 sky = linear(settings_.ambientSky) * settings_.ambientIntensity;
    const Vec3 ground = linear(settings_.ambientGround) * settings_.ambientIntensity;
    const Vec3 fogColor = linear(settings_.fogColor);
    const float wrap = std::clamp(settings_.wrap, 0.0f, 1.0f);
    const float fogPerUnit = 1.0f / std::max(settings_.fogEnd - settings_.fogStart, 1e-3f);
    const float fogAmount = std::clamp(settings_.fogMaxAmount, 0.0f, 1.0f);
    for (const Program& p : g.programs) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniform2f(p.uScreen, size.x, size.y);
        glUniform3fv(p.uCameraPos, 1, &eye[0]);
        glUniform3fv(p.uLightDir, 1, &lightDir[0]);
        glUniform3fv(p.uLightColor, 1, &lightColor[0]);
        glUniform3fv(p.uSky, 1, &sky[0]);
        glUniform3fv(p.uGround, 1, &ground[0]);
        glUniform2f(p.uWrap, wrap, 1.0f / (1.0f + wrap));
        glUniform3fv(p.uFogColor, 1, &fogColor[0]);
    }
    g.current = kLookCount;
    glVertexAttrib4f(4, 1, 1, 1, 1);  // meshes carry no colours of their own

    // Frustum planes (in clip space terms) to skip what cannot be seen.
    const Mat4 t = glm::transpose(viewProj);
    const Vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    auto visible = [&](const Mat4& model, const Bounds& b) {
        const Vec3 c = Vec3(model * Vec4{b.center, 1});
        const float scale =
            std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        const float r = glm::length(b.extents) * scale;
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r * glm::length(Vec3(p))) return false;
        return true;
    };

    auto setSurface = [&](const Mat4& model, const Material& mat, Look look, bool fog) {
        const Program& p = g.use(look);
        glUniformMatrix4fv(p.uModel, 1, GL_FALSE, &model[0][0]);
        if (p.uNormalMat >= 0) {
            const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
            glUniformMatrix3fv(p.uNormalMat, 1, GL_FALSE, &normalMat[0][0]);
        }
        glUniform4f(p.uColor, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
        const Vec3 emissive = linear(mat.emissive), rim = linear(mat.rimColor);
        glUniform3fv(p.uEmissive, 1, &emissive[0]);
        glUniform3fv(p.uRim, 1, &rim[0]);
        glUniform3f(p.uFog, settings_.fogStart, fogPerUnit, fog && settings_.fog ? fogAmount : 0.0f);
    };
    auto drawMesh = [&](GpuMesh& gm) {
        glBindVertexArray(gm.vao);
        glDrawElements(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += gm.indexCount / 3;
    };
    auto lookOf = [](const Material& m) { return m.seeThrough ? kSeeThrough : m.lit ? kLit : kUnlit; };

    // ---- opaque ----
    struct Blended {
        int order;
        float distance;
        std::uint64_t sequence;
        const MeshRenderer* renderer;
        const BlobShadow* shadow;
        const ParticleEffect* particles;
        Mat4 model;
    };
    std::vector<Blended> blended;
    struct Opaque {
        float distance;
        const MeshRenderer* renderer;
        Mat4 model;
    };
    std::vector<Opaque> opaque;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // the game's triangles are clockwise seen from the front
    glCullFace(GL_BACK);
    for (const MeshRenderer* r : meshRenderers_) {
        if (!r->mesh || !r->material || r->mesh->empty()) continue;
        const Mat4 model = r->transform().localToWorld();
        if (!visible(model, r->mesh->bounds())) {
            ++stats_.culled;
            continue;
        }
        const float distance = glm::distance(Vec3(model * Vec4{r->mesh->bounds().center, 1}), eye);
        if (r->material->blended())
            blended.push_back({r->sortingOrder, distance, r->sequenceNumber(), r, nullptr, nullptr, model});
        else
            opaque.push_back({distance, r, model});
    }
    // Near to far: what stands in front fills the depth buffer first, and the early depth
    // test spares shading what it hides.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const Opaque& a, const Opaque& b) { return a.distance < b.distance; });
    for (const Opaque& o : opaque) {
        const Material& mat = *o.renderer->material;
        GpuMesh& gm = g.upload(o.renderer->mesh, stats_);
        if (mat.doubleSided) glDisable(GL_CULL_FACE);
        setSurface(o.model, mat, lookOf(mat), mat.fog);
        drawMesh(gm);
        if (mat.doubleSided) glEnable(GL_CULL_FACE);
    }

    // ---- outlines: back faces pushed out, drawn where the model does not cover them ----
    std::vector<MeshRenderer*> parts;
    glCullFace(GL_FRONT);
    for (const Outline* o : outlines_) {
        if (o->width <= 0) continue;
        parts.clear();
        o->object().getComponentsInChildren<MeshRenderer>(parts, false);
        Material ink;
        ink.color = o->color;
        glUniform1f(g.use(kOutlineInk).uOutlinePx, o->width * dpi);
        for (const MeshRenderer* r : parts) {
            if (!r->isActiveAndEnabled() || !r->mesh || !r->material || r->mesh->empty() || r->material->blended())
                continue;
            const Mat4 model = r->transform().localToWorld();
            if (!visible(model, r->mesh->bounds())) continue;
            GpuMesh& gm = g.upload(r->mesh, stats_);
            setSurface(model, ink, kOutlineInk, false);
            drawMesh(gm);
        }
    }
    glCullFace(GL_BACK);

    // ---- blended, back to front within each sorting order ----
    for (const BlobShadow* s : shadows_) {
        const Vec3 c = s->discCenter();
        const Mat4 model = glm::scale(glm::translate(Mat4{1}, c), Vec3{2 * s->radius, 1, 2 * s->radius});
        blended.push_back({s->sortingOrder, glm::distance(c, eye), s->sequenceNumber(), nullptr, s, nullptr, model});
    }
    for (const ParticleEffect* p : particles_)
        if (!p->particles().empty())
            blended.push_back({p->sortingOrder, glm::distance(p->transform().position(), eye), p->sequenceNumber(),
                               nullptr, nullptr, p, Mat4{1}});
    std::sort(blended.begin(), blended.end(), [](const Blended& a, const Blended& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.sequence < b.sequence;
    });

    // Particles are camera-facing quads, all written into one stream up front.
    const Vec3 right = camera->transform().right(), up = camera->transform().up();
    std::vector<float> stream;
    std::vector<std::pair<std::size_t, std::size_t>> ranges(blended.size());  // first quad, quad count
    for (std::size_t i = 0; i < blended.size(); ++i) {
        const ParticleEffect* fx = blended[i].particles;
        if (!fx) continue;
        ranges[i].first = stream.size() / 36;
        for (const ParticleEffect::Particle& p : fx->particles()) {
            const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            const float half = 0.5f * p.size * (1.0f + (fx->endSizeScale - 1.0f) * life);
            const float alpha = p.color.a * (1.0f + (fx->endAlpha - 1.0f) * life);
            const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const Vec2& k : corners) {
                const Vec3 v = p.position + (right * k.x + up * k.y) * half;
                stream.insert(stream.end(), {v.x, v.y, v.z, 0.5f + 0.5f * k.x, 0.5f + 0.5f * k.y, p.color.r, p.color.g,
                                             p.color.b, alpha});
            }
        }
        ranges[i].second = stream.size() / 36 - ranges[i].first;
        stats_.particles += static_cast<int>(ranges[i].second);
    }
    if (!stream.empty()) {
        const std::size_t quads = stream.size() / 36;
        glBindVertexArray(g.particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, g.particleVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.size() * sizeof(float)), stream.data(),
                     GL_STREAM_DRAW);
        if (quads > g.particleQuads) {
            g.particleQuads = std::max<std::size_t>(quads, 2 * g.particleQuads);
            std::vector<std::uint32_t> idx;
            idx.reserve(g.particleQuads * 6);
            for (std::uint32_t q = 0; q < g.particleQuads; ++q)
                idx.insert(idx.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.particleEbo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                         idx.data(), GL_STATIC_DRAW);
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

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);  // flat decals over the floor win the depth test
    for (std::size_t i = 0; i < blended.size(); ++i) {
        const Blended& b = blended[i];
        if (b.renderer) {
            const Material& mat = *b.renderer->material;
            GpuMesh& gm = g.upload(b.renderer->mesh, stats_);
            if (mat.doubleSided) glDisable(GL_CULL_FACE);
            setSurface(b.model, mat, lookOf(mat), mat.fog);
            drawMesh(gm);
            if (mat.doubleSided) glEnable(GL_CULL_FACE);
        } else if (b.shadow) {
            Material ink;
            ink.color = {0, 0, 0, std::clamp(b.shadow->opacity, 0.0f, 1.0f)};
            setSurface(b.model, ink, kSoftDisc, true);
            drawMesh(g.upload(g.disc, stats_));
        } else if (b.particles && ranges[i].second > 0) {
            Material white;
            setSurface(Mat4{1}, white, kSoftDisc, true);
            if (b.particles->additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            glDisable(GL_CULL_FACE);
            glBindVertexArray(g.particleVao);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(ranges[i].second * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(ranges[i].first * 6 * sizeof(std::uint32_t)));
            ++stats_.drawCalls;
            stats_.triangles += static_cast<int>(ranges[i].second * 2);
            glEnable(GL_CULL_FACE);
            if (b.particles->additive)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace platform

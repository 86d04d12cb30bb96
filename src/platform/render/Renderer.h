#pragma once
// Draws the scene of one game, per game: game.slot<Renderer>(). Components enrol themselves
// while enabled; a headless game keeps the lists (cameras, the rig and particles work the
// same) but never draws.
//
// A frame, drawn in the render phase through the display's scene pass:
//   1. clear to the main camera's background
//   2. opaque renderers, lit with the scene light, the hemisphere ambient and the fog
//   3. outlines: the back faces of each outlined model pushed out along their normals
//   4. the blended pass, sorted by sorting order, then far to near: blob shadows, the cones
//      on the ground, see-through and transparent materials, particles. Depth-tested
//      without depth writes, pulled slightly towards the camera against z-fighting with the
//      floor they lie on.
// Colours are lit in linear space and written out gamma-encoded.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Game;
class MeshRenderer;
class Light;
class Camera;
class VirtualCamera;
class Outline;
class ParticleEffect;
class BlobShadow;
namespace detail {
class GpuResources;
}

struct RenderSettings {
    Color ambientSky{0.82f, 0.88f, 1.0f, 1.0f};      ///< ambient from above (sRGB)
    Color ambientGround{0.62f, 0.56f, 0.50f, 1.0f};  ///< ambient from below (sRGB)
    float ambientIntensity = 0.45f;                  ///< [Limit: >= 0]
    float wrap = 0.3f;                               ///< how far the light wraps around into the shaded side, in [0, 1]
    bool fog = true;
    Color fogColor{0.70f, 0.84f, 0.96f, 1.0f};  ///< sRGB
    float fogStart = 30.0f;                     ///< world units from the camera
    float fogEnd = 120.0f;                      ///< world units; fog is at its thickest here
    float fogMaxAmount = 0.8f;                  ///< fraction of the fog colour at fogEnd, in [0, 1]
};

/// What the last drawn frame cost.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int culled = 0;           ///< renderers outside the view
    int positionUploads = 0;  ///< meshes whose positions alone were re-sent
    int fullUploads = 0;      ///< meshes sent whole (new, or their layout changed)
    int particles = 0;
};

class Renderer {
public:
    explicit Renderer(Game& game);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    RenderSettings& settings() { return settings_; }
    const RenderStats& stats() const { return stats_; }

    /// The scene light: the first enabled Light, or nullptr.
    Light* mainLight() const { return lights_.empty() ? nullptr : lights_.front(); }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<VirtualCamera*>& virtualCameras() const { return virtualCameras_; }
    /// The live virtual camera: highest priority, ties to the one enabled last; nullptr if none.
    VirtualCamera* liveVirtualCamera() const;

    // Enrolment, called by the components from onEnable / onDisable.
    void add(MeshRenderer& c) { meshRenderers_.push_back(&c); }
    void remove(MeshRenderer& c) { erase(meshRenderers_, &c); }
    void add(Light& c) { lights_.push_back(&c); }
    void remove(Light& c) { erase(lights_, &c); }
    void add(Camera& c) { cameras_.push_back(&c); }
    void remove(Camera& c) { erase(cameras_, &c); }
    void add(VirtualCamera& c) { virtualCameras_.push_back(&c); }
    void remove(VirtualCamera& c) { erase(virtualCameras_, &c); }
    void add(Outline& c) { outlines_.push_back(&c); }
    void remove(Outline& c) { erase(outlines_, &c); }
    void add(ParticleEffect& c) { particles_.push_back(&c); }
    void remove(ParticleEffect& c) { erase(particles_, &c); }
    void add(BlobShadow& c) { shadows_.push_back(&c); }
    void remove(BlobShadow& c) { erase(shadows_, &c); }
    std::uint64_t nextEnableStamp() { return ++enableStamp_; }

private:
    template <class T> static void erase(std::vector<T*>& v, T* c) {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (*it == c) {
                v.erase(it);
                return;
            }
    }
    void draw(Vec2 size);

    Game& game_;
    RenderSettings settings_;
    RenderStats stats_;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<Light*> lights_;
    std::vector<Camera*> cameras_;
    std::vector<VirtualCamera*> virtualCameras_;
    std::vector<Outline*> outlines_;
    std::vector<ParticleEffect*> particles_;
    std::vector<BlobShadow*> shadows_;
    std::uint64_t enableStamp_ = 0;
    int scenePass_ = 0;
    std::unique_ptr<detail::GpuResources> gpu_;  // made with the first frame drawn
};

}  // namespace platform

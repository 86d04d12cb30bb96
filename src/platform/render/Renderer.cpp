#include "platform/render/Renderer.h"

#include <vector>

#include "platform/core/Game.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/GpuResources.h"
#include "platform/render/RenderPasses.h"
#include "platform/render/SceneFrame.h"
#include "platform/render/VirtualCamera.h"

namespace platform {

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
    if (!gpu_) gpu_ = std::make_unique<detail::GpuResources>(game_.log());
    gpu_->meshes.sweep();
    detail::SceneFrame frame(*gpu_, stats_, settings_, *camera);
    const float dpi = game_.slot<Display>().dpiScale();
    std::vector<detail::OpaqueDraw> opaque;
    std::vector<detail::BlendedDraw> blended;

    // The phases of a frame:
    //   1. clear to the camera's background; the frame's uniforms into every look's program
    //   2. cull, splitting what can be seen into opaque and blended draws
    //   3. the opaque pass, near to far
    //   4. outlines around the outlined models
    //   5. the blended pass, back to front: blob shadows, cones, transparent materials, particles
    //   6. GL state back as the display's next pass expects it
    frame.begin(size, mainLight());
    detail::cullRenderers(frame, meshRenderers_, opaque, blended);
    detail::drawOpaque(frame, opaque);
    detail::drawOutlines(frame, outlines_, dpi);
    detail::drawBlended(frame, shadows_, particles_, blended);
    frame.end();
}

}  // namespace platform

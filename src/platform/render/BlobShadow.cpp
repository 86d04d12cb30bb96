/*
 * Places the shadow's disc and keeps it registered with the renderer while enabled.
 */
#include "platform/render/BlobShadow.h"

#include "platform/core/Game.h"
#include "platform/render/Renderer.h"

namespace platform {

Vec3 BlobShadow::discCenter() const {
    const Vec3 p = transform().position();
    // Lift counts either way: groundY 0 gives 0.01.
    return {p.x, (followGround ? p.y : groundY) + lift, p.z};
}

void BlobShadow::onEnable() { game().slot<Renderer>().add(*this); }
void BlobShadow::onDisable() { game().slot<Renderer>().remove(*this); }

}  // namespace platform

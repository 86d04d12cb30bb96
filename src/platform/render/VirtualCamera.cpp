/*
 * Works out a virtual camera's pose from its follow and look-at transforms, and enrols it with the
 * game's Renderer while enabled.
 */
#include "platform/render/VirtualCamera.h"

#include "platform/core/Game.h"
#include "platform/render/Renderer.h"

namespace platform {

void VirtualCamera::resolvePose(Vec3& position, Quat& rotation) {
    Transform& self = transform();
    if (Transform* f = follow.get()) {
        position = f->transformPoint(followOffset);
        rotation = f->rotation();
    } else {
        position = self.position();
        rotation = self.rotation();
    }
    if (Transform* target = lookAt.get()) {
        const Vec3 forward = target->position() - position;
        // A target within about 1e-5 units gives no usable direction, so the rotation found above
        // stays.
        if (glm::dot(forward, forward) > 1e-10f) rotation = math::lookRotation(forward);
    }
    if (follow || lookAt) self.setPositionAndRotation(position, rotation);
}

void VirtualCamera::onEnable() {
    Renderer& r = game().slot<Renderer>();
    // A fresh stamp at each enable makes a re-enabled camera win ties of priority.
    enableStamp_ = r.nextEnableStamp();
    r.add(*this);
}

void VirtualCamera::onDisable() { game().slot<Renderer>().remove(*this); }

}  // namespace platform

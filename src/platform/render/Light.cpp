/*
 * A light adds itself to the game's Renderer when enabled and removes itself when disabled.
 */
#include "platform/render/Light.h"

#include "platform/core/Game.h"
#include "platform/render/Renderer.h"

namespace platform {

Vec3 Light::direction() const { return transform().forward(); }

void Light::onEnable() { game().slot<Renderer>().add(*this); }
void Light::onDisable() { game().slot<Renderer>().remove(*this); }

}  // namespace platform

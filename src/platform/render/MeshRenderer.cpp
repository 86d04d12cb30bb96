/*
 * Adds the component to the game's Renderer when it is enabled and removes it when disabled.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Game.h"
#include "platform/render/Renderer.h"

namespace platform {

void MeshRenderer::onEnable() { game().slot<Renderer>().add(*this); }
void MeshRenderer::onDisable() { game().slot<Renderer>().remove(*this); }

}  // namespace platform

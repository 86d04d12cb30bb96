/*
 * Has the game's Renderer hold this outline from its enabling to its disabling.
 */
#include "platform/render/Outline.h"

#include "platform/core/Game.h"
#include "platform/render/Renderer.h"

namespace platform {

void Outline::onEnable() { game().slot<Renderer>().add(*this); }
void Outline::onDisable() { game().slot<Renderer>().remove(*this); }

}  // namespace platform

/*
 * Computes the scale for a given screen size and keeps the canvas registered with UiSystem while
 * it is enabled.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Game.h"
#include "platform/ui/UiSystem.h"

namespace platform {

float Canvas::scaleFactor(Vec2 screen) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
    if (scaleMode == ScaleMode::Fit) return std::min(sx, sy);
    const float m = std::clamp(match, 0.0f, 1.0f);
    // A weighted geometric mean: sx = 2, sy = 0.5 and m = 0.5 give exp(0) = 1. The size check
    // above keeps both logarithms finite.
    return std::exp(std::log(sx) * (1 - m) + std::log(sy) * m);
}

void Canvas::onEnable() { game().slot<UiSystem>().addCanvas(*this); }
void Canvas::onDisable() { game().slot<UiSystem>().removeCanvas(*this); }

}  // namespace platform

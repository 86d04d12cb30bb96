#pragma once
// The scene light: a directional light shining along its object's forward (+z) direction.
// A level recolours it (MatchManager::colourLevelLight). With several enabled lights the
// first one enabled lights the scene.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Light : public Behaviour<Light> {
public:
    static constexpr const char* kClassName = "Light";

    Color color{1.0f, 0.97f, 0.92f, 1.0f};  ///< sRGB colour of the light
    float intensity = 0.75f;                ///< multiplier of the colour [Limit: >= 0]

    /// The way the light travels, in world space.
    Vec3 direction() const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform

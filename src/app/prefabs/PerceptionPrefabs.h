#pragma once
// What the character templates carry to see: a seeker's capture cone, drawn on the ground in
// its colour and clipped by walls, and its forward cone that spots the player; a hider's
// look-out that makes it run when it sees a seeker.

#include "platform/core/Game.h"

class HiderLookout;

namespace app::prefabs {

struct SeekerCones {
    float visionRange = 6;        ///< the capture cone's radius [world units]
    float visionAngle = 30;       ///< the capture cone's opening [degrees]
    float pursuitConeAngle = 30;  ///< the forward cone's opening [degrees]; its radius is the level's
};

struct LookoutSettings {
    float viewRadius = 5;    ///< [world units]
    float viewAngle = 120;   ///< [degrees]
    float eyeHeight = 1.5f;  ///< the look-out's height on the hider [world units]
    float aimHeight = 1.5f;  ///< aim at a seeker's chest [world units]
};

/// The seekers' colours, for their cones.
inline const platform::Color kBlueCone{0.2f, 0.55f, 1.0f, 1};
inline const platform::Color kPinkCone{1.0f, 0.42f, 0.75f, 1};

/// Puts both cones on a seeker template's field-of-view holder.
void equipSeeker(platform::SceneObject& seekerTemplate, bool blue, const SeekerCones& cones = {});
/// Puts a look-out on a hider template.
HiderLookout& equipHider(platform::SceneObject& hiderTemplate, const LookoutSettings& look = {});

}  // namespace app::prefabs

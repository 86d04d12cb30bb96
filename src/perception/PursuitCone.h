#pragma once
// An AI seeker's forward cone: invisible, it spots the player and sends its seeker after it.
// Every frame, unless its seeker is the player's, it makes the shared sight test (SightTest.h)
// with the level's forward range (the match tuning's pursuitConeRange, read anew each frame) and
// its own angle; every collider that passes is listed in visibleTargets, and the first one
// seen while the player is not invisible starts the pursuit (order mode 3, which sets
// isPursuing, so later ones do not call it again). Any collider that passes counts as the
// player, so visionMask should select the player's layer only. An invisible player is still
// listed but never pursued.

#include <vector>

#include "platform/core/Game.h"
#include "platform/physics/CollisionLayers.h"

class Character;

class PursuitCone : public platform::Behaviour<PursuitCone> {
public:
    static constexpr const char* kClassName = "PursuitCone";
    /// The aim point of the sight test is a candidate's position raised by this [world units].
    static constexpr float kAimHeight = 1.0f;

    // ---- fields, as a seeker's template configures them ----
    float visionAngle = 30;                                   ///< full opening angle [degrees]
    platform::LayerMask obstacleMask = platform::kAllLayers;  ///< layers that block sight
    platform::LayerMask visionMask = platform::kAllLayers;    ///< layers whose colliders may be seen: the player's
    std::vector<platform::Ref<platform::Transform>> visibleTargets;  ///< seen in the latest frame
    platform::Ref<Character> seeker;                                 ///< the seeker that owns the cone

    // ---- lifecycle ----
    void update();
};

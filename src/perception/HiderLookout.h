#pragma once
// An AI hider's look-out. Five times a second, from its first frame on, it makes the shared
// sight test (SightTest.h) with its own radius, angle, masks and aim height. Of the targets it
// sees, the nearest decides: unless the hider's walk already leads away from it, a destination
// change of its character starts (chooseDestination(0), hosted here so that the character
// stopping its own routines does not end it), and the hider runs for a point away from that
// seeker. The player's character never searches. It draws nothing.

#include <vector>

#include "platform/core/Game.h"
#include "platform/physics/CollisionLayers.h"

class Character;

class HiderLookout : public platform::Behaviour<HiderLookout> {
public:
    static constexpr const char* kClassName = "HiderLookout";
    /// Seconds between two searches.
    static constexpr float kSearchPeriod = 0.2f;
    /// The most recently created look-out of this game (each new one takes it).
    static HiderLookout* instance(platform::Game& game);

    // ---- fields, as a hider's template configures them ----
    float viewRadius = 0;                                            ///< reach of the search [world units]
    float viewAngle = 0;                                             ///< full opening angle [degrees]
    platform::LayerMask fleeFromMask = 0;                            ///< layers that make the hider flee
    platform::LayerMask obstacleMask = 0;                            ///< layers that block sight
    std::vector<platform::Ref<platform::Transform>> visibleTargets;  ///< seen in the latest search
    float aimHeight = 0;             ///< added to a target's position to aim at [world units]
    platform::Ref<Character> hider;  ///< the hider that owns this view

    // ---- lifecycle ----
    void onCreate() override;
    /// Starts the searches.
    void onStart() override;

    // ---- operations ----
    /// On: searches every 0.2 s from now on. Off: stops them and forgets what was seen.
    void setSearching(bool on);
    /// Forever: waits `delay` seconds, then searches.
    platform::Routine searchLoop(float delay);
    /// One search, and at most one destination change, away from the nearest target seen.
    void searchAndFlee();

    static const platform::OperationTable& operationTable();
};

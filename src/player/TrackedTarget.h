#pragma once
// Marks an object the player should keep track of (the seekers, while the player hides).
// While it is enabled the off-screen indicator tracks it: an arrow at the screen edge points
// to it whenever it is off screen.

#include "platform/core/Game.h"
#include "player/EdgeArrow.h"

class TrackedTarget : public platform::Behaviour<TrackedTarget> {
public:
    static constexpr const char* kClassName = "TrackedTarget";

    bool wantsOnScreenMark = true;   ///< ask for an indicator while the object is on screen
    bool wantsEdgeArrow = true;      ///< ask for an arrow while it is off screen
    platform::Ref<EdgeArrow> arrow;  ///< the indicator lent to this object now

    TrackedTarget() = default;
    /// A copy gets no indicator of its own until the indicator lends it one.
    TrackedTarget(const TrackedTarget& other);

    void onEnable() override;
    void onDisable() override;
};

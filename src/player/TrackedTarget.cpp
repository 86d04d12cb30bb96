/*
 * Reports a marker's enabling and disabling to the off-screen indicator; copies keep both wishes
 * but start without an arrow, so none is shared.
 */
#include "player/TrackedTarget.h"

#include "player/EdgeArrow.h"
#include "player/OffScreenIndicator.h"

TrackedTarget::TrackedTarget(const TrackedTarget& other)
    : Behaviour(other), wantsOnScreenMark(other.wantsOnScreenMark), wantsEdgeArrow(other.wantsEdgeArrow) {}

void TrackedTarget::onEnable() { OffScreenIndicator::targetToggled(game()).raise(*this, true); }

void TrackedTarget::onDisable() { OffScreenIndicator::targetToggled(game()).raise(*this, false); }

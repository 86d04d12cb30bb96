#include "player/TrackedTarget.h"

#include "player/EdgeArrow.h"
#include "player/OffScreenIndicator.h"

TrackedTarget::TrackedTarget(const TrackedTarget& other)
    : Behaviour(other), targetColor(other.targetColor), wantsOnScreenMark(other.wantsOnScreenMark),
      wantsEdgeArrow(other.wantsEdgeArrow), needDistanceText(other.needDistanceText) {}

void TrackedTarget::onEnable() { OffScreenIndicator::targetToggled(game()).raise(*this, true); }

void TrackedTarget::onDisable() { OffScreenIndicator::targetToggled(game()).raise(*this, false); }

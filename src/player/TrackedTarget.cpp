#include "player/TrackedTarget.h"

#include "player/EdgeArrow.h"
#include "player/OffScreenIndicator.h"

TrackedTarget::TrackedTarget(const TrackedTarget& other)
    : Behaviour(other), targetColor(other.targetColor), needBoxIndicator(other.needBoxIndicator),
      needArrowIndicator(other.needArrowIndicator), needDistanceText(other.needDistanceText) {}

void TrackedTarget::onEnable() { OffScreenIndicator::TargetStateChanged(game()).raise(*this, true); }

void TrackedTarget::onDisable() { OffScreenIndicator::TargetStateChanged(game()).raise(*this, false); }

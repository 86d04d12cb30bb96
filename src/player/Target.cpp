/*
 * Raises TargetStateChanged with true when a marker is enabled and false when it is disabled; a
 * copy takes over the colour and the three indicator wishes.
 */
#include "player/Target.h"

#include "player/Indicator.h"
#include "player/OffScreenIndicator.h"

Target::Target(const Target& other)
    : Behaviour(other), targetColor(other.targetColor), needBoxIndicator(other.needBoxIndicator),
      needArrowIndicator(other.needArrowIndicator), needDistanceText(other.needDistanceText) {}

void Target::onEnable() { OffScreenIndicator::TargetStateChanged(game()).raise(*this, true); }

void Target::onDisable() { OffScreenIndicator::TargetStateChanged(game()).raise(*this, false); }

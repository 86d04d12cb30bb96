/*
 * Keeps one agent's tuning and flags and passes its commands and queries to the NavigationWorld
 * slot, which does the steering. Enabling registers the agent there and disabling takes it off. In
 * between, calls reach the world only while it exists and registered_ is set; otherwise queries
 * return a neutral value and commands change local state at most.
 */
#include "platform/navigation/NavAgent.h"

#include <algorithm>

#include "platform/core/Game.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavigationWorld.h"

namespace platform {

// Runtime fields keep their defaults, so a copy of a stopped agent is not stopped.
NavAgent::NavAgent(const NavAgent& other)
    : Behaviour<NavAgent>(other), speed_(other.speed_), acceleration_(other.acceleration_),
      angularSpeed_(other.angularSpeed_), radius_(other.radius_), height_(other.height_),
      stoppingDistance_(other.stoppingDistance_) {}

// ---- lifecycle ----

void NavAgent::onEnable() { game().slot<NavigationWorld>().registerAgent(*this); }

void NavAgent::onDisable() {
    // At shutdown the world may already be gone with the other slots.
    if (NavigationWorld* w = world()) w->unregisterAgent(*this);
    // Cleared only after unregisterAgent, which still sees the agent's crowd slot. stopped_ is
    // left alone, so a stop outlasts disabling and enabling.
    registered_ = false;
    crowdIndex_ = -1;
    hasDestination_ = false;
    arrived_ = false;
}

// ---- operations ----

bool NavAgent::setDestination(Vec3 target) {
    NavigationWorld* w = world();
    if (!registered_ || !w) {
        game().log().warn("navigation: '{}' has a disabled agent; its destination is ignored", object().name());
        return false;
    }
    w->requestDestination(*this, target);
    return true;
}

Vec3 NavAgent::destination() const { return hasDestination_ ? destination_ : transform().position(); }

void NavAgent::stop() {
    // Set before the world is looked up, so stopping a disabled agent is remembered too.
    stopped_ = true;
    if (NavigationWorld* w = world(); w && registered_) w->stopAgent(*this);
}

void NavAgent::resume() {
    stopped_ = false;
    if (NavigationWorld* w = world(); w && registered_) w->resumeAgent(*this);
}

bool NavAgent::warp(Vec3 position) {
    NavigationWorld* w = world();
    return w && registered_ && w->warpAgent(*this, position);
}

float NavAgent::remainingDistance() const {
    const NavigationWorld* w = world();
    return w && registered_ ? w->agentRemainingDistance(*this) : 0.0f;
}

Vec3 NavAgent::velocity() const {
    const NavigationWorld* w = world();
    return w && registered_ ? w->agentVelocity(*this) : Vec3{0};
}

// ---- tuning ----

void NavAgent::setSpeed(float v) {
    // With the bound as first argument, std::max turns NaN into 0 as well as negatives: -2 gives
    // 0.
    speed_ = std::max(0.0f, v);
    retune();
}
void NavAgent::setAcceleration(float v) {
    acceleration_ = std::max(0.0f, v);
    retune();
}
void NavAgent::setAngularSpeed(float v) { angularSpeed_ = std::max(0.0f, v); }
void NavAgent::setRadius(float v) {
    // The floor keeps the radius above zero: 0 is stored as 0.01.
    radius_ = std::max(0.01f, v);
    retune();
}
void NavAgent::setHeight(float v) {
    height_ = std::max(0.01f, v);
    retune();
}
void NavAgent::setStoppingDistance(float v) { stoppingDistance_ = std::max(0.0f, v); }

// ---- helpers ----

NavigationWorld* NavAgent::world() const { return game().findSlot<NavigationWorld>(); }

void NavAgent::retune() {
    if (NavigationWorld* w = world(); w && registered_) w->pushParameters(*this);
}

}  // namespace platform

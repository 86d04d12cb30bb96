#include "platform/navigation/RestingAgents.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::navdetail {

namespace {

// The crowd's own constants for the two timers a step moves (DetourCrowd.cpp).
constexpr float kTopologyPeriod = 0.5f;  // path topology is optimised this long after the last time [s]
constexpr float kReplanDelay = 1.0f;     // a path not ending at its target is planned again after [s]
constexpr int kReplanLookahead = 10;     // ... when it is shorter than this many polygons
// Agents this much beyond the crowd's neighbour tests are surely not neighbours [m].
constexpr float kNeighbourMargin = 0.01f;

bool hasTarget(const dtCrowdAgent& ag) {
    return ag.targetState != DT_CROWDAGENT_TARGET_NONE && ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

bool still(const float* v) { return v[0] == 0 && v[1] == 0 && v[2] == 0; }

template <class T, std::size_t N> void copy(T (&to)[N], const T* from) { std::memcpy(to, from, sizeof to); }
template <class T, std::size_t N> bool same(const T (&a)[N], const T* b) { return std::memcmp(a, b, sizeof a) == 0; }

}  // namespace

void RestingAgents::State::read(const dtCrowdAgent& ag) {
    state = ag.state;
    targetState = ag.targetState;
    partial = ag.partial;
    targetReplan = ag.targetReplan;
    copy(npos, ag.npos);
    copy(dvel, ag.dvel);
    copy(nvel, ag.nvel);
    copy(vel, ag.vel);
    desiredSpeed = ag.desiredSpeed;
    const dtCrowdAgentParams& p = ag.params;
    radius = p.radius;
    height = p.height;
    maxAcceleration = p.maxAcceleration;
    maxSpeed = p.maxSpeed;
    collisionQueryRange = p.collisionQueryRange;
    pathOptimizationRange = p.pathOptimizationRange;
    separationWeight = p.separationWeight;
    updateFlags = p.updateFlags;
    obstacleAvoidanceType = p.obstacleAvoidanceType;
    queryFilterType = p.queryFilterType;
    targetRef = ag.targetRef;
    targetPathqRef = ag.targetPathqRef;
    copy(targetPos, ag.targetPos);
    ncorners = ag.ncorners;
    nneis = ag.nneis;
    copy(cornerVerts, ag.cornerVerts);
    copy(cornerFlags, ag.cornerFlags);
    copy(cornerPolys, ag.cornerPolys);
    copy(corridorPos, ag.corridor.getPos());
    copy(corridorTarget, ag.corridor.getTarget());
    copy(boundaryCenter, ag.boundary.getCenter());
    segmentCount = ag.boundary.getSegmentCount();
    pathCount = ag.corridor.getPathCount();
    path.assign(ag.corridor.getPath(), ag.corridor.getPath() + pathCount);
}

bool RestingAgents::State::matches(const dtCrowdAgent& ag) const {
    // Bit for bit: a position that moved from -0 to +0 has moved for the crowd's sums.
    const dtCrowdAgentParams& p = ag.params;
    return state == ag.state && targetState == ag.targetState && partial == ag.partial &&
           targetReplan == ag.targetReplan && same(npos, ag.npos) && same(dvel, ag.dvel) && same(nvel, ag.nvel) &&
           same(vel, ag.vel) && std::memcmp(&desiredSpeed, &ag.desiredSpeed, sizeof desiredSpeed) == 0 &&
           radius == p.radius && height == p.height && maxAcceleration == p.maxAcceleration && maxSpeed == p.maxSpeed &&
           collisionQueryRange == p.collisionQueryRange && pathOptimizationRange == p.pathOptimizationRange &&
           separationWeight == p.separationWeight && updateFlags == p.updateFlags &&
           obstacleAvoidanceType == p.obstacleAvoidanceType && queryFilterType == p.queryFilterType &&
           targetRef == ag.targetRef && targetPathqRef == ag.targetPathqRef && same(targetPos, ag.targetPos) &&
           ncorners == ag.ncorners && nneis == ag.nneis && same(cornerVerts, ag.cornerVerts) &&
           same(cornerFlags, ag.cornerFlags) && same(cornerPolys, ag.cornerPolys) &&
           same(corridorPos, ag.corridor.getPos()) && same(corridorTarget, ag.corridor.getTarget()) &&
           same(boundaryCenter, ag.boundary.getCenter()) && segmentCount == ag.boundary.getSegmentCount() &&
           pathCount == ag.corridor.getPathCount() && std::equal(path.begin(), path.end(), ag.corridor.getPath());
}

void RestingAgents::clear() {
    slots_.clear();
    active_.clear();
    resting_ = 0;
}

void RestingAgents::beforeStep(dtCrowd& crowd, const std::vector<int>& active, float dt) {
    ++step_;
    active_ = active;
    if (slots_.size() < static_cast<std::size_t>(crowd.getAgentCount()))
        slots_.resize(static_cast<std::size_t>(crowd.getAgentCount()));
    for (int i : active_) {
        Slot& s = slots_[static_cast<std::size_t>(i)];
        const dtCrowdAgent& ag = *crowd.getAgent(i);
        // New in its slot, moving, or changed since the last step (a request, a halt, a warp):
        // it takes this step, watched if it stands still.
        if (s.seen + 1 != step_ || !still(ag.vel) || !still(ag.nvel) || !still(ag.dvel) ||
            (s.settled && !s.kept.matches(ag)))
            s.settled = false;
        s.seen = step_;
        s.resting = false;
        s.watched = false;
        if (!s.settled && still(ag.vel) && still(ag.nvel) && still(ag.dvel)) {
            s.kept.read(ag);
            s.watched = true;
        }
    }
    const int pick = topologyPick(crowd, dt);
    resting_ = 0;
    for (int i : active_) {
        Slot& s = slots_[static_cast<std::size_t>(i)];
        if (!s.settled) continue;
        if (i == pick || !canRest(crowd, i, dt)) {
            s.settled = false;  // it takes this step, which may settle it again
            s.watched = true;
            continue;
        }
        s.resting = true;
        ++resting_;
        // Every phase of the step passes over an agent that is not walking; the others still
        // read its position and velocities.
        crowd.getEditableAgent(i)->state = DT_CROWDAGENT_STATE_INVALID;
    }
}

void RestingAgents::afterStep(dtCrowd& crowd, float dt) {
    for (int i : active_) {
        Slot& s = slots_[static_cast<std::size_t>(i)];
        dtCrowdAgent& ag = *crowd.getEditableAgent(i);
        if (s.resting) {
            // The timers move on as the step would have moved them (it did nothing else).
            ag.state = DT_CROWDAGENT_STATE_WALKING;
            if (hasTarget(ag)) {
                ag.targetReplanTime += dt;
                if (ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO) ag.topologyOptTime += dt;
            }
            continue;
        }
        s.settled = s.watched && ag.nneis == 0 && s.kept.matches(ag);
    }
}

bool RestingAgents::canRest(dtCrowd& crowd, int index, float dt) const {
    const dtCrowdAgent& ag = *crowd.getAgent(index);
    if (ag.state != DT_CROWDAGENT_STATE_WALKING) return false;
    if (ag.targetState != DT_CROWDAGENT_TARGET_NONE && ag.targetState != DT_CROWDAGENT_TARGET_VALID) return false;
    if (!still(ag.vel) || !still(ag.nvel) || !still(ag.dvel)) return false;
    // A replan that falls due changes the request.
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.targetReplanTime + dt > kReplanDelay &&
        ag.corridor.getPathCount() < kReplanLookahead && ag.corridor.getLastPoly() != ag.targetRef)
        return false;
    // No agent the step could count as a neighbour: nothing to steer round or be pushed by.
    const float range = ag.params.collisionQueryRange + kNeighbourMargin;
    for (int j : active_) {
        if (j == index) continue;
        const dtCrowdAgent& other = *crowd.getAgent(j);
        const float dy = std::abs(ag.npos[1] - other.npos[1]);
        if (dy > (ag.params.height + other.params.height) / 2.0f + kNeighbourMargin) continue;
        const float dx = ag.npos[0] - other.npos[0], dz = ag.npos[2] - other.npos[2];
        if (dx * dx + dz * dz <= range * range) return false;
    }
    return true;
}

int RestingAgents::topologyPick(dtCrowd& crowd, float dt) const {
    // The crowd optimises one path a step: the first agent with the longest time since its
    // last, once that is due. An agent it picks takes its step.
    int pick = -1;
    float longest = 0;
    for (int i : active_) {
        const dtCrowdAgent& ag = *crowd.getAgent(i);
        if (ag.state != DT_CROWDAGENT_STATE_WALKING || !hasTarget(ag) ||
            !(ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO))
            continue;
        const float t = ag.topologyOptTime + dt;
        if (t >= kTopologyPeriod && (pick < 0 || t > longest)) {
            pick = i;
            longest = t;
        }
    }
    return pick;
}

}  // namespace platform::navdetail

#pragma once
// Crowd agents at rest sit out the crowd's steps, with the same outcome as taking them.
//
// An agent rests when one whole crowd step left it exactly as it was (position, velocities,
// corridor, corners, boundary, request), it stands still, and nothing that step could not see
// may reach it in the next: no other agent within its neighbour range, no path replan due, and
// not the agent the crowd would pick to optimise its path. A step is a fixed function of those,
// so the skipped step would have left it unchanged again; its two timers move on as the step
// would have moved them. The walkers around it still see it where it stands. Hiders in their
// spots and seekers waiting for the hunt are most of the agents in a match.

#include <cstdint>
#include <vector>

class dtCrowd;
struct dtCrowdAgent;

namespace platform::navdetail {

class RestingAgents {
public:
    /// Before the crowd's step of `dt` seconds: takes the agents at rest out of it. `active`
    /// lists the crowd slots in use, in ascending order.
    void beforeStep(dtCrowd& crowd, const std::vector<int>& active, float dt);
    /// After it: puts them back, and notes which agents the step left unchanged.
    void afterStep(dtCrowd& crowd, float dt);
    /// Forgets every agent: a new crowd, or one an agent left or joined by other means.
    void clear();
    /// Agents that sat out the last step (for tests and benches).
    int restingCount() const { return resting_; }

private:
    // What a step reads and writes of an agent, but its two timers.
    struct State {
        unsigned char state, targetState;
        bool partial, targetReplan;
        float npos[3], dvel[3], nvel[3], vel[3], desiredSpeed;
        float radius, height, maxAcceleration, maxSpeed, collisionQueryRange, pathOptimizationRange;
        float separationWeight;
        unsigned char updateFlags, obstacleAvoidanceType, queryFilterType;
        unsigned int targetRef, targetPathqRef;
        float targetPos[3];
        int ncorners, nneis, pathCount, segmentCount;
        float cornerVerts[12];
        unsigned char cornerFlags[4];
        unsigned int cornerPolys[4];
        float corridorPos[3], corridorTarget[3], boundaryCenter[3];
        std::vector<unsigned int> path;

        void read(const dtCrowdAgent& ag);
        /// True when the agent is as this state, bit for bit.
        bool matches(const dtCrowdAgent& ag) const;
    };
    struct Slot {
        bool settled = false;    // the last step left it as it is now, with nothing near it
        bool resting = false;    // sitting out the current step
        bool watched = false;    // standing still: the current step may leave it unchanged
        std::uint64_t seen = 0;  // the last step it was in use
        State kept{};            // as the step that settled it left it, or as the current step found it
    };

    bool canRest(dtCrowd& crowd, int index, float dt) const;
    int topologyPick(dtCrowd& crowd, float dt) const;

    std::vector<Slot> slots_;  // by crowd slot
    std::vector<int> active_;  // crowd slots in use in the current step, ascending
    std::uint64_t step_ = 0;
    int resting_ = 0;
};

}  // namespace platform::navdetail

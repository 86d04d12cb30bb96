#pragma once
// The navigation of one game: the navmesh of the placed level, the queries the level tools
// and the characters need, and the crowd that moves every NavAgent. One per game, reached as
// game.slot<NavigationWorld>().
//
// Life of a navmesh: build() when a level is placed replaces the previous mesh at once;
// enabled agents (also those created before any mesh existed) are put on the new mesh where
// their objects stand and keep walking to their destinations. clear() removes the mesh; the
// agents wait for the next build.
//
// The crowd moves in the navigation phase of the frame, on game time: at a time scale of 0
// nothing moves. Agents are stepped in the order they were enabled and every query visits
// polygons in mesh order, so the same level and the same frame times give the same positions.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Game.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/navigation/NavBuildInput.h"

namespace platform {

class NavAgent;
class Random;

/// A point on the navmesh, or nothing found.
struct NavPoint {
    bool found = false;
    Vec3 point{0};
    explicit operator bool() const { return found; }
};

/// A path over the navmesh.
struct NavPath {
    /// True when the path ends at the mesh point nearest to the requested end; false when the
    /// end lies in another island, and the path stops at the closest point it can reach.
    bool complete = false;
    std::vector<Vec3> corners;  ///< start, the turning points, the end; empty when nothing was found
    float length = 0;           ///< along the corners [m]
};

struct NavBuildResult {
    bool ok = false;
    int polygonCount = 0;
    int islandCount = 0;  ///< parts of the mesh that cannot be walked between
};

class NavigationWorld {
public:
    explicit NavigationWorld(Game& game);
    ~NavigationWorld();
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // ---- the navmesh ----
    /// Builds the navmesh of a level and puts every enabled agent on it; logs the build time.
    /// On bad input or a failed build the previous mesh stays and the result is not ok.
    NavBuildResult build(const NavBuildInput& input, const NavBuildSettings& settings = {});
    /// Builds the navmesh of `input` into the process's store of built meshes without a world,
    /// on any thread: a later build() of the same input and settings copies it instead of
    /// building it (a level built ahead while the window opens). False when it cannot be built.
    static bool buildAhead(const NavBuildInput& input, const NavBuildSettings& settings = {});
    /// Removes the navmesh and the crowd; enabled agents wait for the next build.
    void clear();
    bool hasMesh() const;
    /// The settings of the current mesh (the defaults before the first build).
    const NavBuildSettings& settings() const { return settings_; }

    // ---- queries ----
    /// The mesh point nearest to `point` within the box of `halfExtents` around it.
    NavPoint snap(Vec3 point, Vec3 halfExtents) const;
    /// snap() with the search box of the settings (what agents use).
    NavPoint snap(Vec3 point) const { return snap(point, settings_.snapHalfExtents); }
    /// True when both points snap to the mesh and an agent can walk from one to the other.
    bool connected(Vec3 a, Vec3 b) const;
    /// A path from `from` to `to`, both snapped to the mesh.
    NavPath findPath(Vec3 from, Vec3 to) const;
    /// The point nearest to `target` that an agent standing at `from` can walk to; this is
    /// where an agent heads for a destination off the mesh, inside an obstacle or unreachable.
    NavPoint nearestReachablePoint(Vec3 from, Vec3 target) const;
    /// A point drawn uniformly by area over the whole mesh, with the game's generator.
    NavPoint randomPoint(Random& random) const;
    /// A point drawn uniformly by area over the island that `from` stands on.
    NavPoint randomReachablePoint(Vec3 from, Random& random) const;

    // ---- crowd ----
    /// Agents holding a crowd slot now.
    int agentCount() const;
    /// Enabled agents, in the order they were enabled (those waiting for a mesh included).
    int registeredAgentCount() const;
    /// Moves the crowd by `dt` seconds of game time. The navigation phase calls it each frame;
    /// tools and benchmarks may call it directly.
    void update(float dt);

private:
    friend class NavAgent;
    struct Mesh;  // the Detour navmesh, its query, the crowd and the island table

    // Agents call these from their lifecycle and operations.
    void registerAgent(NavAgent& agent);
    void unregisterAgent(NavAgent& agent);
    bool attach(NavAgent& agent);
    void detach(NavAgent& agent);
    void requestDestination(NavAgent& agent, Vec3 target);
    void stopAgent(NavAgent& agent);
    void resumeAgent(NavAgent& agent);
    bool warpAgent(NavAgent& agent, Vec3 position);
    void pushParameters(NavAgent& agent);
    Vec3 agentVelocity(const NavAgent& agent) const;
    float agentRemainingDistance(const NavAgent& agent) const;
    void writeBack(NavAgent& agent, float dt);
    void place(NavAgent& agent, Vec3 position);
    void halt(NavAgent& agent);
    void skipIdleAvoidance();

    Game& game_;
    Game::HookId hook_ = 0;
    NavBuildSettings settings_;
    std::unique_ptr<Mesh> mesh_;
    std::vector<Ref<NavAgent>> agents_;  // enabled agents, in enable order
    int attached_ = 0;                   // agents holding a crowd slot
    bool warnedFull_ = false;
};

}  // namespace platform

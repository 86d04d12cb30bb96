#pragma once
// A character's walker on the navmesh: give it a destination and it moves its object's
// transform there along the mesh, steering round the other agents, and turns the object to
// face where it walks (about the vertical axis, at most angularSpeed degrees a second).
//
// - A destination is snapped to the mesh; destination() reads back the snapped point, which
//   is what the game compares positions against. A destination off the mesh, inside an
//   obstacle or on an island the agent cannot reach becomes the reachable point nearest to it.
// - A destination where the agent already stands halts it at once, without braking.
// - stop() halts the agent at once and keeps it standing, also through later destinations,
//   until resume().
// - A disabled agent neither moves nor holds a crowd slot. Enabled again, it is put on the
//   mesh where its object stands, with no destination.
// - An agent enabled before its level's navmesh exists waits and joins when the mesh is built;
//   a destination given meanwhile is followed then.
// - Moving the object by hand (or warp()) puts the agent there; it keeps its destination.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class NavigationWorld;

class NavAgent : public Behaviour<NavAgent> {
public:
    static constexpr const char* kClassName = "NavAgent";

    NavAgent() = default;
    /// Copies the tuning only: a copy starts off the mesh, with no destination.
    NavAgent(const NavAgent& other);

    // ---- lifecycle ----
    void onEnable() override;
    void onDisable() override;

    // ---- operations ----
    /// Walks to the mesh point nearest to `target` that can be reached. False (and nothing
    /// changes) when the agent is disabled.
    bool setDestination(Vec3 target);
    /// The snapped destination; the agent's own position while it has none.
    Vec3 destination() const;
    /// True once a destination was given since the agent was enabled.
    bool hasDestination() const { return hasDestination_; }
    void stop();
    void resume();
    bool isStopped() const { return stopped_; }
    /// Puts the agent (and its object) at the mesh point nearest to `position`. False (and
    /// nothing changes) when the agent is not on a mesh.
    bool warp(Vec3 position);
    /// True while the agent holds a crowd slot on a built mesh.
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    /// Distance along the path to the destination [m]; 0 without a destination.
    float remainingDistance() const;
    /// World velocity [m/s]; zero when off the mesh.
    Vec3 velocity() const;

    // ---- tuning (applies at once to an agent on the mesh) ----
    float speed() const { return speed_; }
    void setSpeed(float metresPerSecond);
    float acceleration() const { return acceleration_; }
    void setAcceleration(float metresPerSecondSquared);
    float angularSpeed() const { return angularSpeed_; }
    void setAngularSpeed(float degreesPerSecond);
    float radius() const { return radius_; }
    void setRadius(float metres);
    float height() const { return height_; }
    void setHeight(float metres);
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float metres);

private:
    friend class NavigationWorld;
    NavigationWorld* world() const;
    void retune();

    // Tuning.
    float speed_ = 3.5f;             // top speed [m/s] [Limit: >= 0]
    float acceleration_ = 8.0f;      // [m/s^2] [Limit: >= 0]
    float angularSpeed_ = 120.0f;    // turn rate while walking [degrees/s] [Limit: >= 0]
    float radius_ = 0.5f;            // kept from other agents [m] [Limit: > 0]
    float height_ = 2.0f;            // [m] [Limit: > 0]
    float stoppingDistance_ = 0.0f;  // halts this far along the path before the destination [m]

    // Runtime state, never copied.
    int crowdIndex_ = -1;      // slot in the crowd, -1 while off the mesh
    bool registered_ = false;  // listed by the navigation world (enabled)
    bool hasDestination_ = false;
    bool stopped_ = false;
    bool arrived_ = false;  // halted by the stopping distance
    Vec3 destination_{0};   // snapped once on the mesh
    Vec3 lastWritten_{0};   // the position the agent last gave its transform
};

}  // namespace platform

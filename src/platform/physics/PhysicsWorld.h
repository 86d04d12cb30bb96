#pragma once
// The physics world of one game: every active collider, the ray casts and sphere overlaps the
// game asks, and trigger enter/leave. One per game, as a slot: game.slot<PhysicsWorld>(); the
// first collider enabled makes it. Game code calls the Physics:: helpers in Physics.h.
//
// Each physics phase the world reads every collider's pose, then reports trigger contacts:
// first the leaves (in the order the contacts ended, then by pair), then the enters, pairs taken
// by the creation order of their colliders. A contact ends when the two stop touching, when
// either collider is disabled, its object deactivated or destroyed, or their layers stop meeting.
// A collider disabled or deactivated mid-frame reports its leaves in the next physics phase; one
// whose object is removed before that reports them as it is removed, while both are still there.

#include <memory>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/CollisionLayers.h"

namespace platform {

class Game;
class Collider;
class CharacterMover;
namespace detail {
class PhysicsBackend;
}

/// The closest surface a ray crossed.
struct RaycastHit {
    bool hit = false;
    float distance = 0;  ///< world units from the origin
    Vec3 point{0};       ///< world position of the hit
    Vec3 normal{0};      ///< surface normal, facing back against the ray
    Ref<Collider> collider;
    explicit operator bool() const { return hit; }
};

/// Whether a sphere overlap lists trigger colliders. Ray casts never hit triggers.
enum class QueryTriggers { Ignore, Collide };

class PhysicsWorld {
public:
    explicit PhysicsWorld(Game& game);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The closest non-trigger collider on a `mask` layer that the ray from `origin` along
    /// `direction` (any length, not zero) crosses within `maxDistance`. A ray that starts inside
    /// a shape hits the surface where it leaves it.
    RaycastHit raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask = kAllLayers);

    /// One ray per direction from `origin`, as raycast casts them, into `out` (as many as both
    /// hold): the scene is read once and the colliders within reach are found once, then each
    /// ray tests them shape by shape. A hit is the one raycast finds; its distance may differ
    /// from raycast's in the last bits (level boxes are tested as boxes, not as their
    /// triangles). For many rays a frame, as a vision cone's rim casts.
    void raycastFan(Vec3 origin, std::span<const Vec3> directions, float maxDistance, LayerMask mask,
                    std::span<RaycastHit> out);

    /// The colliders on `mask` layers that touch the sphere (touching counts), by creation order
    /// of the collider (oldest first), so the same scene gives the same list on every run.
    std::vector<Ref<Collider>> overlapSphere(Vec3 centre, float radius, LayerMask mask = kAllLayers,
                                             QueryTriggers triggers = QueryTriggers::Ignore);

    /// The physics phase: reads every collider's pose, then reports trigger contacts. The game
    /// runs it each frame; tests may call it directly.
    void step();

    /// Colliders taking part now.
    int colliderCount() const;

    detail::PhysicsBackend& backend() { return *backend_; }

private:
    friend class Collider;
    friend class CharacterMover;

    Game& game_;
    std::unique_ptr<detail::PhysicsBackend> backend_;
    std::uint64_t hook_ = 0;
};

}  // namespace platform

#pragma once
// The common base of every collider: a shape on a scene object that ray casts, sphere overlaps,
// trigger volumes and character movers see. A collider follows its object's world pose (scale
// included) and takes its object's layer; it takes part while it is enabled on an object that is
// active in the hierarchy.
//
// Colliders that are not triggers and do not move (boxes and meshes of the level) are merged
// into one static triangle mesh per layer, which makes ray casts exact and fast; one that is seen
// moving leaves the mesh for good and becomes a shape of its own. Spheres, capsules, triggers
// and character movers are always shapes of their own.
//
// Poses are read in the physics phase of every frame; characters and other moving colliders are
// also read again before each query, so a query right after a teleport sees the new pose. Level
// geometry moved outside the physics phase is seen from the next physics phase on.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/CollisionLayers.h"

namespace platform {

namespace detail {
struct ColliderEntry;
class PhysicsBackend;
}  // namespace detail

/// What a collider's shape is, in its object's local space (before the object's scale).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 centre{0};
    Vec3 size{1};                                         ///< box: full extents
    float radius = 0.5f;                                  ///< sphere, capsule
    float height = 2.0f;                                  ///< capsule: end to end along local y, caps included
    const std::vector<Vec3>* vertices = nullptr;          ///< mesh
    const std::vector<std::uint32_t>* indices = nullptr;  ///< mesh: three per triangle
    std::uint64_t meshVersion = 0;                        ///< mesh: changes with its triangles
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    /// A trigger blocks nothing and is never hit by ray casts; it reports enter and leave of the
    /// colliders it touches to every component of both objects.
    bool isTrigger = false;

    ~Collider() override;

    /// The layer of the object this collider belongs to.
    int layer() const;
    /// The shape in the object's local space.
    virtual ColliderShape shape() const = 0;

    // ---- lifecycle ----
    void onEnable() final;
    void onDisable() final;
    void onDestroy() override;

protected:
    Collider() = default;
    /// Copies the configuration only; the copy registers when it is enabled.
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

private:
    friend class detail::PhysicsBackend;
    detail::ColliderEntry* entry_ = nullptr;  // owned by the world while registered
};

}  // namespace platform

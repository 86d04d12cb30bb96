#pragma once
// The level's static colliders (boxes and meshes that are not triggers and have not moved),
// merged: one BVH triangle mesh per layer in the collision world, for ray casts and mover
// sweeps, and a bounds tree of the colliders themselves, for sphere overlaps and trigger tests,
// which need the collider and not its triangles. Private to the physics module.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/ColliderEntry.h"
#include "platform/physics/CollisionLayers.h"

namespace platform::detail {

struct StaticMesh;

class MergedLevel {
public:
    MergedLevel();
    ~MergedLevel();
    MergedLevel(const MergedLevel&) = delete;
    MergedLevel& operator=(const MergedLevel&) = delete;

    /// Puts a merged collider into the bounds tree at its bounds now, or moves it there.
    void insert(ColliderEntry& e);
    /// Takes a collider out of the bounds tree, if it is there.
    void erase(ColliderEntry& e);
    /// Moves with every change to the merged colliders.
    std::uint64_t version() const { return version_; }
    /// Whether the meshes lag behind the tree.
    bool stale() const { return stale_; }
    /// Makes the meshes again from the merged colliders, layers in order, colliders by creation.
    void rebuild(btCollisionWorld& world, const std::vector<std::unique_ptr<ColliderEntry>>& entries);
    /// Takes the meshes out of the world, which is going.
    void detach(btCollisionWorld& world);

    /// The layers of the merged colliders, as of the last rebuild.
    LayerMask layers() const { return layers_; }
    /// Appends the merged colliders whose bounds meet lo..hi.
    void collidersNear(const btVector3& lo, const btVector3& hi, std::vector<ColliderEntry*>& out) const;
    /// A trigger's merged neighbours, a little beyond its bounds: kept while it stays inside.
    const std::vector<ColliderEntry*>& neighbours(ColliderEntry& trigger) const;
    /// The collider a merged mesh's triangle came from; nullptr for a triangle it does not hold.
    static const ColliderEntry* ownerOf(const btCollisionObject& mesh, int triangle);

private:
    btDbvt tree_;
    std::uint64_t version_ = 1;  // moves with every change to tree_
    bool stale_ = false;
    std::vector<std::unique_ptr<StaticMesh>> meshes_;
    LayerMask layers_ = 0;
};

}  // namespace platform::detail

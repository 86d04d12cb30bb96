#pragma once
// The collision library's copy of the scene, kept in step with the game's: every registered
// collider's entry, by creation order, and the collision world they are placed in. Private to
// the physics module.
//
// What lives where:
//   - the level's static colliders are merged (see MergedLevel);
//   - every other collider (characters, spheres, capsules, triggers, anything seen moving) is an
//     object of its own in the collision world. There are few of these: sphere overlaps, ray
//     fans and trigger tests walk them as a list, and their broadphase bounds, which only the
//     library's own queries (single rays, sweeps, contact tests) use, are brought up to date
//     when such a query near them comes.
// Every collider also owns a shape and an object of its own (outside the world when it is
// merged).

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/ColliderEntry.h"
#include "platform/physics/MergedLevel.h"

namespace platform::detail {

class CollisionScene {
public:
    CollisionScene();
    ~CollisionScene();
    CollisionScene(const CollisionScene&) = delete;
    CollisionScene& operator=(const CollisionScene&) = delete;

    /// A new entry for the collider, read at once.
    ColliderEntry& add(Collider& c);
    /// Takes the entry out of the world and destroys it.
    void remove(ColliderEntry& e);

    /// Reads every collider (physics phase) or only the ones that move (before a query; one
    /// that ignores triggers passes `triggers` false).
    void sync(bool all, bool triggers = true);
    /// Reads one collider; true when anything changed.
    bool read(ColliderEntry& e, bool force = false);

    /// Brings the broadphase bounds of the colliders that moved up to date: only the library's
    /// own queries (single rays, sweeps, contact tests) use them, and they come far less often
    /// than moves.
    void flushBroadphase();
    /// Only for a query within lo..hi: a collider that was, and is, elsewhere can stay stale, as
    /// the library tests what its bounds let through at the collider's present pose.
    void flushBroadphase(const btVector3& lo, const btVector3& hi);

    /// The colliders of their own (not merged) whose bounds meet lo..hi, by creation order. There
    /// are few of them: a walk of the list beats the broadphase's trees.
    void looseNear(const btVector3& lo, const btVector3& hi, std::vector<ColliderEntry*>& out);

    const MergedLevel& level() const { return level_; }
    const std::vector<std::unique_ptr<ColliderEntry>>& entries() const { return entries_; }
    btCollisionWorld& world() { return *world_; }

private:
    bool readAgain(ColliderEntry& e, bool force);  // read, past the check that nothing changed
    void rebuildShape(ColliderEntry& e);
    void place(ColliderEntry& e);
    void unplace(ColliderEntry& e);
    static bool wantsMerge(const ColliderEntry& e);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btOverlappingPairCache> pairCache_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btCollisionWorld> world_;
    MergedLevel level_;

    std::vector<std::unique_ptr<ColliderEntry>> entries_;  // by creation order
    std::vector<ColliderEntry*> watch_;                    // read before each query: moving or not yet settled
    bool watchDirty_ = true;
    std::vector<ColliderEntry*> stale_;  // broadphaseStale, in the order they moved
    std::vector<ColliderEntry*> loose_;  // in the collision world, by creation order
    bool looseDirty_ = true;
};

}  // namespace platform::detail

#pragma once
// The collision library behind PhysicsWorld. Private to the physics module, its tests and its
// benchmark: game code never includes this header (nor the library's own).
//
// The backend links colliders to their entries and hands each job to its part:
//   - CollisionScene keeps the library's objects in step with the game's scene (MergedLevel
//     holds the level's static geometry, ColliderGeometry makes each collider's shapes);
//   - PhysicsQueries answers rays, ray fans and sphere overlaps;
//   - TriggerContacts finds trigger contacts and reports enter and leave;
//   - CharacterSweep moves character capsules with collide-and-slide.

#include <span>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/core/Math.h"
#include "platform/physics/CharacterSweep.h"
#include "platform/physics/ColliderEntry.h"
#include "platform/physics/CollisionScene.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerContacts.h"

namespace platform::detail {

class PhysicsBackend {
public:
    PhysicsBackend();
    ~PhysicsBackend();
    PhysicsBackend(const PhysicsBackend&) = delete;
    PhysicsBackend& operator=(const PhysicsBackend&) = delete;

    // ---- registration (Collider's lifecycle) ----
    void add(Collider& c);
    /// `now`: the collider is being removed; report its pending leaves at once.
    void remove(Collider& c, bool now);
    void flushLeaves(Collider& c);

    // ---- keeping up with the scene ----
    /// Reads every collider (physics phase) or only the ones that move (before a query; one
    /// that ignores triggers passes `triggers` false).
    void sync(bool all, bool triggers = true) { scene_.sync(all, triggers); }
    /// Finds the trigger contacts of this phase and reports leaves, then enters.
    void stepTriggers() { triggers_.step(); }

    // ---- queries ----
    RaycastHit raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
        return queries_.raycast(origin, direction, maxDistance, mask);
    }
    /// One ray per direction from one origin, all against the same scene (see PhysicsWorld).
    void raycastFan(Vec3 origin, std::span<const Vec3> directions, float maxDistance, LayerMask mask,
                    std::span<RaycastHit> out) {
        queries_.raycastFan(origin, directions, maxDistance, mask, out);
    }
    void overlapSphere(Vec3 centre, float radius, LayerMask mask, bool triggers, std::vector<ColliderEntry*>& out) {
        queries_.overlapSphere(centre, radius, mask, triggers, out);
    }
    void move(CharacterMover& mover, Vec3 displacement);

    int count() const { return static_cast<int>(scene_.entries().size()); }
    btCollisionWorld& world() { return scene_.world(); }
    /// The collider's own object (in the world or not), posed as last read; nullptr if not registered.
    static btCollisionObject* objectOf(const Collider& c);
    /// Whether two registered colliders touch (distance <= 0), as trigger contacts test them.
    bool touching(const Collider& a, const Collider& b);

private:
    /// The mover's move, or the kept one when it would only repeat it.
    CharacterSweep::Result sweepOrRecall(ColliderEntry& e, const CharacterMover& mover, Vec3 displacement);

    CollisionScene scene_;
    PhysicsQueries queries_{scene_};
    TriggerContacts triggers_{scene_};
    CharacterSweep sweep_{scene_};
};

}  // namespace platform::detail

#pragma once
// The collision library behind PhysicsWorld. Private to the physics module, its tests and its
// benchmark: game code never includes this header (nor the library's own).
//
// What lives where:
//   - the level's static colliders (boxes and meshes that are not triggers and have not moved)
//     are merged into one BVH triangle mesh per layer, in the collision world, for ray casts and
//     mover sweeps; they are also kept in a bounds tree of their own for sphere overlaps and
//     trigger tests, which need the collider and not its triangles;
//   - every other collider (characters, spheres, capsules, triggers, anything seen moving) is an
//     object of its own in the collision world. There are few of these: sphere overlaps, ray
//     fans and trigger tests walk them as a list, and their broadphase bounds, which only the
//     library's own queries (single rays, sweeps, contact tests) use, are brought up to date
//     when such a query near them comes.
// Every collider also owns a shape and an object of its own (outside the world when it is
// merged). Trigger contacts between boxes, spheres and capsules are tested here, on the shapes
// as the library sees them (see ColliderEntry's core); the library tests the rest.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeQueries.h"

namespace platform::detail {

struct StaticMesh;

/// A registered collider and what the world last read of it.
struct ColliderEntry {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    std::uint64_t sequence = 0;
    bool isMover = false;

    // last read
    ColliderShape shape;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    int layer = 0;
    bool trigger = false;
    bool moved = false;             // seen moving once: never merged again
    bool merged = false;            // part of the static mesh of its layer
    bool settled = false;           // has been through a physics phase
    std::uint64_t poseVersion = 0;  // the transform's pose version when last read
    bool poseRead = false;

    // world-space geometry for the exact tests
    Obb box;                      // box
    Vec3 centre{0};               // sphere, capsule, box centre
    float radius = 0;             // sphere, capsule
    Vec3 capA{0}, capB{0};        // capsule cap centres
    std::vector<Vec3> triangles;  // mesh, three corners per triangle
    btVector3 aabbMin, aabbMax;

    // The shape as the collision library's contact tests see it: a core grown by a rounding
    // radius (a box's corners are rounded by the library's margin). Trigger contacts test these
    // themselves; meshes are left to the library.
    enum class Core { Library, Segment, Box };
    Core core = Core::Library;
    Vec3 coreA{0}, coreB{0};  // segment: a point for spheres, the cap centres for capsules
    Obb coreBox;              // box, less the rounding
    float rounding = 0;

    // the collision library's side
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    bool broadphaseStale = false;  // moved since its broadphase bounds were last updated
    btDbvtNode* staticNode = nullptr;

    // A trigger's merged neighbours: those its bounds met when the static tree was last asked.
    std::vector<ColliderEntry*> staticNear;
    Vec3 staticNearMin{0}, staticNearMax{0};
    std::uint64_t staticNearVersion = 0;  // the static tree's version then; 0: never asked
};

/// One layer's merged level geometry.
struct StaticMesh {
    int layer = 0;
    std::vector<float> vertices;
    std::vector<int> indices;
    std::vector<ColliderEntry*> owners;  // per triangle
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::unique_ptr<btCollisionObject> object;
};

/// A trigger contact, a before b in creation order.
struct Contact {
    Ref<Collider> a, b;
    std::uint64_t sa = 0, sb = 0;
    bool entered = false;  // its enter has gone out: a leave is owed
    bool operator<(const Contact& o) const { return sa != o.sa ? sa < o.sa : sb < o.sb; }
    bool sameAs(const Contact& o) const { return sa == o.sa && sb == o.sb; }
};

/// Marks the collision objects of the world: a merged mesh or a collider of its own.
enum ObjectKind : int { kColliderObject = 1, kStaticMeshObject = 2 };

class PhysicsBackend {
public:
    PhysicsBackend();
    ~PhysicsBackend();

    // ---- registration (Collider's lifecycle) ----
    void add(Collider& c);
    /// `now`: the collider is being removed; report its pending leaves at once.
    void remove(Collider& c, bool now);
    void flushLeaves(Collider& c);

    // ---- keeping up with the scene ----
    /// Reads every collider (physics phase) or only the ones that move (before a query; one
    /// that ignores triggers passes `triggers` false).
    void sync(bool all, bool triggers = true);
    /// Finds the trigger contacts of this phase and reports leaves, then enters.
    void stepTriggers();

    // ---- queries ----
    RaycastHit raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask);
    /// One ray per direction from one origin, all against the same scene (see PhysicsWorld).
    void raycastFan(Vec3 origin, std::span<const Vec3> directions, float maxDistance, LayerMask mask,
                    std::span<RaycastHit> out);
    void overlapSphere(Vec3 centre, float radius, LayerMask mask, bool triggers, std::vector<ColliderEntry*>& out);
    void move(CharacterMover& mover, Vec3 displacement);

    int count() const { return static_cast<int>(entries_.size()); }
    btCollisionWorld& world() { return *world_; }
    /// The collider's own object (in the world or not), posed as last read; nullptr if not registered.
    static btCollisionObject* objectOf(const Collider& c);
    /// Whether two registered colliders touch (distance <= 0), as trigger contacts test them.
    bool touching(const Collider& a, const Collider& b);

private:
    struct Sweep {
        bool hit = false;
        float fraction = 1;
        Vec3 normal{0};
        Vec3 point{0};
    };

    /// raycast without reading the scene first.
    RaycastHit castRay(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask);
    bool read(ColliderEntry& e, bool force = false);  // true when anything changed
    bool readAgain(ColliderEntry& e, bool force);     // read, past the check that nothing changed
    void rebuildShape(ColliderEntry& e);
    void computeWorld(ColliderEntry& e);
    static void computeCore(ColliderEntry& e);
    bool touching(ColliderEntry& a, ColliderEntry& b);
    void place(ColliderEntry& e);
    /// Brings the broadphase bounds of the colliders that moved up to date: only the library's
    /// own queries (single rays, sweeps, contact tests) use them, and they come far less often
    /// than moves.
    void flushBroadphase();
    /// Only for a query within lo..hi: a collider that was, and is, elsewhere can stay stale, as
    /// the library tests what its bounds let through at the collider's present pose.
    void flushBroadphase(const btVector3& lo, const btVector3& hi);
    void unplace(ColliderEntry& e);
    void rebuildStatic();
    bool wantsMerge(const ColliderEntry& e) const;
    Sweep sweep(const ColliderEntry& self, const btConvexShape& shape, Vec3 from, Vec3 delta);
    /// Whether a mover's capsule centred at `at` keeps clear of everything it could be pushed out
    /// of, by more than the depth the push-out heeds: then the library's contact test is spared.
    bool clearOfGeometry(const ColliderEntry& self, Vec3 at);
    void dispatch(const Contact& c, bool enter);
    /// The colliders of their own (not merged) whose bounds meet lo..hi, by creation order. There
    /// are few of them: a walk of the list beats the broadphase's trees.
    void looseNear(const btVector3& lo, const btVector3& hi, std::vector<ColliderEntry*>& out);
    const std::vector<ColliderEntry*>& staticNear(ColliderEntry& trigger);
    void drainLeaves();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btOverlappingPairCache> pairCache_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btCollisionWorld> world_;
    btDbvt staticTree_;

    std::vector<std::unique_ptr<ColliderEntry>> entries_;  // by creation order
    std::vector<std::unique_ptr<StaticMesh>> staticMeshes_;
    bool staticDirty_ = false;
    std::vector<ColliderEntry*> watch_;  // read before each query: moving or not yet settled
    bool watchDirty_ = true;
    std::vector<ColliderEntry*> stale_;  // broadphaseStale, in the order they moved
    std::vector<ColliderEntry*> loose_;  // in the collision world, by creation order
    bool looseDirty_ = true;
    std::uint64_t staticVersion_ = 1;          // moves with every change to staticTree_
    LayerMask staticLayers_ = 0;               // the layers of the merged colliders, as of rebuildStatic
    std::vector<ColliderEntry*> queryLeaves_;  // kept to reuse their storage

    std::vector<Contact> contacts_;       // touching now, sorted
    std::vector<Contact> pendingLeaves_;  // ended outside the physics phase, in order
    /// A collider within a ray fan's reach, as every ray of the fan sees it.
    struct FanTarget {
        const ColliderEntry* entry = nullptr;
        Vec3 toCentre{0};   // from the origin to the centre of a sphere around it
        float bound = 0;    // that sphere's radius, a little over
        float nearest = 0;  // no ray can hit it closer than this
        bool box = false, turned = false;
        Quat inverse{1, 0, 0, 0};  // box: world to box frame
        Vec3 localOrigin{0};       // box: the origin in the box's frame
    };
    std::vector<ColliderEntry*> fanCandidates_;  // kept to reuse their storage
    std::vector<FanTarget> fanTargets_;
};

}  // namespace platform::detail

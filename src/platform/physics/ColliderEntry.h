#pragma once
// A registered collider as the collision world holds it: what the world last read of it, its
// world-space geometry for our own exact tests, and the collision library's shape and object.
// Private to the physics module, its tests and its benchmark.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ShapeQueries.h"
#include "platform/physics/StandingMove.h"

namespace platform::detail {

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

    // A mover's last move that left it standing.
    StandingMove standing;
};

/// Marks the collision objects of the world: a merged mesh or a collider of its own.
enum ObjectKind : int { kColliderObject = 1, kStaticMeshObject = 2 };

/// The entry behind a collider's own object; nullptr for a merged mesh.
inline ColliderEntry* entryOf(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderObject ? static_cast<ColliderEntry*>(o->getUserPointer()) : nullptr;
}

}  // namespace platform::detail

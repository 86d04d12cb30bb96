#pragma once
// The questions game code asks of the collision scene: single rays, ray fans and sphere
// overlaps. Each reads the colliders that move first, so it sees a teleport made just before.
// Private to the physics module.

#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/CollisionScene.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform::detail {

class PhysicsQueries {
public:
    explicit PhysicsQueries(CollisionScene& scene) : scene_(scene) {}

    RaycastHit raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask);
    /// One ray per direction from one origin, all against the same scene (see PhysicsWorld).
    void raycastFan(Vec3 origin, std::span<const Vec3> directions, float maxDistance, LayerMask mask,
                    std::span<RaycastHit> out);
    void overlapSphere(Vec3 centre, float radius, LayerMask mask, bool triggers, std::vector<ColliderEntry*>& out);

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

private:
    /// raycast without reading the scene first.
    RaycastHit castRay(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask);
    /// The colliders whose bounds meet lo..hi: those of their own, then the merged ones when the
    /// mask asks for a layer of the level (it often does not).
    void candidates(const btVector3& lo, const btVector3& hi, LayerMask mask, std::vector<ColliderEntry*>& out);

    CollisionScene& scene_;
    // kept to reuse their storage
    std::vector<ColliderEntry*> overlapCandidates_;
    std::vector<ColliderEntry*> fanCandidates_;
    std::vector<FanTarget> fanTargets_;
};

}  // namespace platform::detail

/*
 * Lists what a viewer can see by narrowing the candidates in steps: the sphere overlap bounds the
 * distance, the sector check drops those off to the side, and a ray is spent only on those left.
 */
#include "perception/SightTest.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using platform::Vec3;

void SightTest::find(const platform::Transform& viewer, std::vector<platform::Ref<platform::Transform>>& seen) const {
    seen.clear();
    platform::Game& game = viewer.object().game();
    const Vec3 origin = viewer.position();
    const Vec3 forward = viewer.forward();
    const Vec3 up = viewer.up();
    for (const platform::Ref<platform::Collider>& found :
         platform::Physics::OverlapSphere(game, origin, radius, candidates)) {
        platform::Collider* collider = found.get();
        if (!collider) continue;
        platform::Transform& target = collider->object().transform();
        const Vec3 position = target.position();
        const Vec3 toAim = position + Vec3{0, aimHeight, 0} - origin;
        if (!inSector(forward, up, toAim, angle)) continue;
        const float reach = platform::math::distance(origin, position);
        // A candidate standing on the viewer has nothing in between.
        if (reach > 0 && platform::Physics::Raycast(game, origin, toAim, reach, obstacles)) continue;
        seen.emplace_back(&target);
    }
}

bool SightTest::inSector(Vec3 forward, Vec3 up, Vec3 direction, float fullAngle) {
    // Taking away the part along up leaves the ground part, which holds only while up has unit
    // length.
    const Vec3 flatForward = forward - up * glm::dot(forward, up);
    const Vec3 flatDirection = direction - up * glm::dot(direction, up);
    constexpr float kFlat = 1e-12f;  // squared length below which a vector has no ground part
    // A vector shorter than about a millionth of a unit has no usable direction to measure an
    // angle from.
    if (glm::dot(flatDirection, flatDirection) < kFlat || glm::dot(flatForward, flatForward) < kFlat) return false;
    // With a full angle of 30, a target 14.9 degrees off is inside and one at exactly 15 is not.
    return platform::math::angle(flatForward, flatDirection) < fullAngle * 0.5f;
}

#pragma once
// The sight test every seeker cone and every hider's look-out makes, written once:
//
//   1. a sphere overlap of `radius` around the viewer against the `candidates` layers;
//   2. for each collider found, in the order the overlap returns them (oldest collider first):
//      aim point = the collider's object position raised by `aimHeight`;
//   3. the aim direction must lie strictly inside half of `angle` from the viewer's forward,
//      measured in the viewer's ground plane (the plane of the drawn fan);
//   4. one ray from the viewer along the aim direction, as long as the distance to the
//      unraised object position, against the `obstacles` layers: any hit hides the candidate.
//
// The angle is measured in the ground plane because the cones are flat fans lying on the
// ground: measured in 3D, the raised aim point of a hider standing close in front of a seeker
// points steeply upwards and falls outside a narrow cone, so the seeker could not see what
// stands right under its nose while the fan is drawn over it.

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/CollisionLayers.h"

class SightTest {
public:
    float radius = 0;                                       ///< reach of the test [world units]
    float angle = 30;                                       ///< full opening angle [degrees]
    platform::LayerMask candidates = platform::kAllLayers;  ///< layers whose colliders may be seen
    platform::LayerMask obstacles = platform::kAllLayers;   ///< layers that block sight
    float aimHeight = 1.0f;                                 ///< added to a candidate's position to aim at [world units]

    /// Empties `seen`, then appends the object transform of every candidate in sight of
    /// `viewer`, in the order the overlap found them. A collider that passes is listed once per
    /// collider, so an object with two candidate colliders is listed twice.
    void find(const platform::Transform& viewer, std::vector<platform::Ref<platform::Transform>>& seen) const;

    /// Whether `direction` lies strictly inside half of `fullAngle` (degrees) from `forward`,
    /// both taken in the plane whose normal is `up`. A direction along `up` (no ground
    /// component) is in no sector.
    static bool inSector(platform::Vec3 forward, platform::Vec3 up, platform::Vec3 direction, float fullAngle);
};

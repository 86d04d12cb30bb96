#pragma once
// The physics queries game code calls. Each works on the game's physics world.

#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace Physics {

/// See PhysicsWorld::raycast.
RaycastHit Raycast(Game& game, Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask = kAllLayers);
/// See PhysicsWorld::raycastFan.
void RaycastFan(Game& game, Vec3 origin, std::span<const Vec3> directions, float maxDistance, LayerMask mask,
                std::span<RaycastHit> out);
/// See PhysicsWorld::overlapSphere.
std::vector<Ref<Collider>> OverlapSphere(Game& game, Vec3 centre, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore);

}  // namespace Physics

}  // namespace platform

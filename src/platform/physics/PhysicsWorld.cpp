/*
 * Puts one game's collision backend behind a small query interface and ties it to the frame.
 * Queries go straight to the backend, while a hook on the physics phase drives pose reading and
 * trigger contacts. The free functions at the end find the world through the game's slot and
 * forward to it.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Game.h"
#include "platform/physics/PhysicsBackend.h"

namespace platform {

PhysicsWorld::PhysicsWorld(Game& game) : game_(game), backend_(std::make_unique<detail::PhysicsBackend>()) {
    // The hook captures this, so the world must stay at one address until the hook is removed.
    hook_ = game_.addHook(Phase::Physics, [this] { step(); });
}

// The body runs before the members are destroyed, so the hook is gone before the backend it uses.
PhysicsWorld::~PhysicsWorld() { game_.removeHook(hook_); }

RaycastHit PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
    return backend_->raycast(origin, direction, maxDistance, mask);
}

void PhysicsWorld::raycastFan(Vec3 origin, std::span<const Vec3> directions, float maxDistance, LayerMask mask,
                              std::span<RaycastHit> out) {
    backend_->raycastFan(origin, directions, maxDistance, mask, out);
}

std::vector<Ref<Collider>> PhysicsWorld::overlapSphere(Vec3 centre, float radius, LayerMask mask,
                                                       QueryTriggers triggers) {
    std::vector<detail::ColliderEntry*> found;
    backend_->overlapSphere(centre, radius, mask, triggers == QueryTriggers::Collide, found);
    std::vector<Ref<Collider>> out;
    out.reserve(found.size());
    // Refs are copied out in the order found, so callers hold no backend entry pointers.
    for (detail::ColliderEntry* e : found)
        out.push_back(e->ref);
    return out;
}

void PhysicsWorld::step() {
    backend_->sync(true);
    backend_->stepTriggers();
}

int PhysicsWorld::colliderCount() const { return backend_->count(); }

namespace Physics {

RaycastHit Raycast(Game& game, Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
    return game.slot<PhysicsWorld>().raycast(origin, direction, maxDistance, mask);
}

void RaycastFan(Game& game, Vec3 origin, std::span<const Vec3> directions, float maxDistance, LayerMask mask,
                std::span<RaycastHit> out) {
    game.slot<PhysicsWorld>().raycastFan(origin, directions, maxDistance, mask, out);
}

std::vector<Ref<Collider>> OverlapSphere(Game& game, Vec3 centre, float radius, LayerMask mask,
                                         QueryTriggers triggers) {
    return game.slot<PhysicsWorld>().overlapSphere(centre, radius, mask, triggers);
}

}  // namespace Physics

}  // namespace platform

#include "platform/physics/Collider.h"

#include "platform/core/Game.h"
#include "platform/physics/PhysicsBackend.h"

namespace platform {

Collider::~Collider() = default;

int Collider::layer() const { return object().layer(); }

void Collider::onEnable() { game().slot<PhysicsWorld>().backend().add(*this); }

void Collider::onDisable() {
    PhysicsWorld* world = game().findSlot<PhysicsWorld>();
    if (!world) return;
    // A collider whose object is being removed reports its leaves now, while both sides are
    // still there; one that is only switched off reports them in the next physics phase.
    world->backend().remove(*this, destroyed() || object().destroyed());
}

void Collider::onDestroy() {
    // Switched off earlier in the frame and removed before the physics phase came round.
    if (PhysicsWorld* world = game().findSlot<PhysicsWorld>()) world->backend().flushLeaves(*this);
}

}  // namespace platform

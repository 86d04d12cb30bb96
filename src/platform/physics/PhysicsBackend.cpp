/*
 * Ties each collider to its scene entry through entry_, which is null while the collider is not
 * registered, and carries out character moves. A move brings the scene up to date, gets an offset
 * from the sweep or from a kept result, shifts the transform and reads the entry again.
 */
#include "platform/physics/PhysicsBackend.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/CharacterMover.h"

namespace platform::detail {

PhysicsBackend::PhysicsBackend() = default;

PhysicsBackend::~PhysicsBackend() {
    // Colliders can outlive the backend; with entry_ null, a later remove or objectOf does not
    // reach a freed entry.
    for (const auto& e : scene_.entries())
        e->collider->entry_ = nullptr;
}

btCollisionObject* PhysicsBackend::objectOf(const Collider& c) { return c.entry_ ? c.entry_->object.get() : nullptr; }

void PhysicsBackend::add(Collider& c) {
    if (c.entry_) return;
    c.entry_ = &scene_.add(c);
}

void PhysicsBackend::remove(Collider& c, bool now) {
    ColliderEntry* e = c.entry_;
    if (!e) return;
    // Its contacts end here; the leaves go out in the physics phase, or at once if it is going.
    triggers_.endContactsOf(e->sequence);
    // Unlinked before the scene drops the entry, so the collider never points at a removed one.
    c.entry_ = nullptr;
    scene_.remove(*e);
    if (now) flushLeaves(c);
}

// Goes by the collider's own sequence number, since remove has already cleared entry_ by then.
void PhysicsBackend::flushLeaves(Collider& c) { triggers_.flushLeaves(c.sequenceNumber()); }

bool PhysicsBackend::touching(const Collider& a, const Collider& b) {
    return a.entry_ && b.entry_ && triggers_.touching(*a.entry_, *b.entry_);
}

void PhysicsBackend::move(CharacterMover& mover, Vec3 displacement) {
    ColliderEntry* e = mover.entry_;
    // One NaN or infinity would spread into the position and stay there.
    if (!e || !std::isfinite(displacement.x) || !std::isfinite(displacement.y) || !std::isfinite(displacement.z))
        return;
    scene_.sync(false, false);  // triggers block nothing
    const CharacterSweep::Result moved = sweepOrRecall(*e, mover, displacement);
    mover.grounded_ = moved.grounded;
    Transform& t = mover.transform();
    t.setPosition(t.position() + moved.offset);
    scene_.read(*e);
}

CharacterSweep::Result PhysicsBackend::sweepOrRecall(ColliderEntry& e, const CharacterMover& mover, Vec3 displacement) {
    // A move of nothing is only the push-out, cheaper than telling whether it would repeat.
    if (displacement == Vec3{0}) return sweep_.move(e, mover, displacement, mover.grounded_);
    // The pose, displacement, grounded state and mover settings that a kept result is asked for
    // with.
    const StandingMove::Ask ask{e.centre,        e.rotation,       displacement,    mover.grounded_,
                                mover.skinWidth, mover.stepOffset, mover.slopeLimit};
    CharacterSweep::Result moved;
    // Only moves with zero offset are kept, so the grounded flag is all that recall has to fill
    // in.
    if (e.standing.recall(scene_, e, ask, moved.grounded)) return moved;
    moved = sweep_.move(e, mover, displacement, mover.grounded_);
    if (moved.offset == Vec3{0})
        e.standing.keep(scene_, e, ask, moved.grounded);
    else
        e.standing.forget();
    return moved;
}

}  // namespace platform::detail

#pragma once
// Moves a character's capsule through the level: collide-and-slide along walls, up steps no
// higher than stepOffset, and resting on floors. The capsule stands along its object's y axis
// (world y for a character that only turns) and is itself a collider (ray casts, overlaps and triggers see it). It is blocked by the non-trigger
// colliders whose layers meet its own (see CollisionLayers.h), other characters' capsules
// included, and it never pushes anything: two characters simply stop at each other.
//
// Move is the only way the mover changes the object's pose; setting the transform directly
// teleports it without collision.

#include "platform/physics/Collider.h"

namespace platform {

class CharacterMover : public Behaviour<CharacterMover, Collider> {
public:
    static constexpr const char* kClassName = "CharacterMover";

    Vec3 centre{0, 1, 0};      ///< capsule centre in the object's local space (feet at the origin)
    float radius = 0.5f;       ///< world units [Limit: > 0]
    float height = 2.0f;       ///< end to end, caps included, world units [Limit: >= 2 * radius]
    float stepOffset = 0.3f;   ///< highest step climbed, world units [Limit: >= 0]
    float slopeLimit = 45.0f;  ///< steepest floor stood on, degrees from horizontal [Limit: 0..90]
    float skinWidth = 0.01f;   ///< gap kept to surfaces, world units [Limit: > 0]

    /// Moves by a world-space displacement (world units), colliding on the way.
    void Move(Vec3 displacement);
    /// Whether the last Move ended standing on a floor.
    bool isGrounded() const { return grounded_; }

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Capsule;
        s.centre = centre;
        s.radius = radius;
        s.height = height;
        return s;
    }

private:
    friend class detail::PhysicsBackend;
    bool grounded_ = false;
};

}  // namespace platform

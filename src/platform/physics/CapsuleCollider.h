#pragma once
// A capsule standing along its object's local y axis. The radius scales with the larger of the
// object's x and z scales, the height with its y scale.

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
public:
    static constexpr const char* kClassName = "CapsuleCollider";

    Vec3 centre{0};       ///< world units, in the object's local space
    float radius = 0.5f;  ///< world units [Limit: >= 0]
    float height = 2.0f;  ///< end to end, caps included, world units [Limit: >= 2 * radius]

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Capsule;
        s.centre = centre;
        s.radius = radius;
        s.height = height;
        return s;
    }
};

}  // namespace platform

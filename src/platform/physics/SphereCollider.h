#pragma once
// A sphere; a non-uniform object scale takes its largest axis.

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Behaviour<SphereCollider, Collider> {
public:
    static constexpr const char* kClassName = "SphereCollider";

    Vec3 centre{0};       ///< world units, in the object's local space
    float radius = 0.5f;  ///< world units before the object's scale [Limit: >= 0]

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Sphere;
        s.centre = centre;
        s.radius = radius;
        return s;
    }
};

}  // namespace platform

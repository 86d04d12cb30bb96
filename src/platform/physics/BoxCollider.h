#pragma once
// A box, axis-aligned in its object's local space.

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    static constexpr const char* kClassName = "BoxCollider";

    Vec3 centre{0};  ///< world units, in the object's local space
    Vec3 size{1};    ///< full extents, world units before the object's scale [Limit: >= 0]

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Box;
        s.centre = centre;
        s.size = size;
        return s;
    }
};

}  // namespace platform

#pragma once
// A character mover's collide-and-slide through the collision scene: its capsule swept across,
// up steps and down onto floors, then pushed out of any level geometry it ended up in. Private
// to the physics module.

#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/core/Math.h"
#include "platform/physics/CollisionScene.h"

namespace platform {
class CharacterMover;
}

namespace platform::detail {

class CharacterSweep {
public:
    explicit CharacterSweep(CollisionScene& scene) : scene_(scene) {}

    struct Result {
        Vec3 offset{0};         // how far the capsule went, world units
        bool grounded = false;  // ended standing on a floor
    };
    /// Where the mover's capsule (entry `e`, read before) ends up asked to move by `displacement`
    /// (world units). `wasGrounded`: the last move ended on a floor, so this one follows it down.
    Result move(ColliderEntry& e, const CharacterMover& mover, Vec3 displacement, bool wasGrounded);

private:
    struct Sweep {
        bool hit = false;
        float fraction = 1;
        Vec3 normal{0};
        Vec3 point{0};
    };

    Sweep sweep(const ColliderEntry& self, const btConvexShape& shape, Vec3 from, Vec3 delta);
    /// Moves `at` out of any level geometry the capsule overlaps there (a teleport, geometry that
    /// moved onto it), a half skin clear.
    void pushOut(ColliderEntry& self, Vec3& at, float skin);
    /// Whether a mover's capsule centred at `at` keeps clear of everything it could be pushed out
    /// of, by more than the depth the push-out heeds: then the library's contact test is spared.
    bool clearOfGeometry(const ColliderEntry& self, Vec3 at);

    CollisionScene& scene_;
    std::vector<ColliderEntry*> near_;  // kept to reuse its storage
};

}  // namespace platform::detail

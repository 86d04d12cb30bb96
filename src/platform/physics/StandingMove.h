#pragma once
// A mover's last move that left it exactly where it stood, kept with everything its sweeps
// could have met: asked for the same move again from the same pose, while the merged level and
// every collider of its own near the mover are as they were, the sweeps would find the same
// and leave it standing again. A player standing still asks for the same short fall every
// frame. Private to the physics module and its tests.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Collider.h"

namespace platform::detail {

class CollisionScene;
struct ColliderEntry;

class StandingMove {
public:
    /// What a move depends on besides the scene: the mover as last read and what it was asked.
    struct Ask {
        Vec3 centre{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 displacement{0};
        bool wasGrounded = false;
        float skin = 0, stepOffset = 0, slopeLimit = 0;
        bool operator==(const Ask&) const = default;
    };

    /// Whether `ask` is the kept move and nothing near the mover has changed since; then the
    /// move leaves it standing, `grounded` as it was.
    bool recall(CollisionScene& scene, const ColliderEntry& mover, const Ask& ask, bool& grounded);
    /// Keeps a move that left the mover standing, with the scene near it now.
    void keep(CollisionScene& scene, const ColliderEntry& mover, const Ask& ask, bool grounded);
    /// Forgets the kept move (the mover went elsewhere).
    void forget() { kept_ = false; }

private:
    // A collider of its own near the mover, as the scene last read it.
    struct Near {
        const ColliderEntry* entry;
        std::uint64_t sequence;
        ColliderShape shape;
        Vec3 position, scale;
        Quat rotation;
        int layer;
        bool trigger;
        bool operator==(const Near&) const = default;
    };

    /// The colliders of their own that any sweep or push-out of `ask` could reach.
    void gather(CollisionScene& scene, const ColliderEntry& mover, const Ask& ask, std::vector<Near>& out);

    bool kept_ = false;
    Ask ask_;
    bool grounded_ = false;
    std::uint64_t levelVersion_ = 0;
    std::vector<Near> near_;
    std::vector<Near> now_;                // kept to reuse its storage
    std::vector<ColliderEntry*> entries_;  // likewise
};

}  // namespace platform::detail

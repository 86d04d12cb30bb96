/*
 * Spares a standing mover its sweeps by comparing the surroundings stored when a move was kept
 * with those gathered afresh on recall.
 */
#include "platform/physics/StandingMove.h"

#include <algorithm>

#include "platform/physics/CollisionScene.h"

namespace platform::detail {

bool StandingMove::recall(CollisionScene& scene, const ColliderEntry& mover, const Ask& ask, bool& grounded) {
    if (!kept_ || !(ask == ask_) || scene.level().version() != levelVersion_) return false;
    gather(scene, mover, ask, now_);
    // The lists are compared in order, so a mere reordering also counts as a change and costs only
    // the shortcut.
    if (now_ != near_) return false;
    grounded = grounded_;
    return true;
}

void StandingMove::keep(CollisionScene& scene, const ColliderEntry& mover, const Ask& ask, bool grounded) {
    kept_ = true;
    ask_ = ask;
    grounded_ = grounded;
    levelVersion_ = scene.level().version();
    gather(scene, mover, ask, near_);
}

void StandingMove::gather(CollisionScene& scene, const ColliderEntry& mover, const Ask& ask, std::vector<Near>& out) {
    // Beyond every sweep of the move (as far as CharacterSweep flushes the broadphase for it)
    // and the push-out at its end.
    const float len = glm::length(ask.displacement);
    // With a displacement of length 0.1, a step offset of 0.3 and a skin of 0.02 this is 2 * (0.1
    // + 0.6 + 0.06) + 0.2 = 1.72 on every side.
    const float reach = 2 * (len + 2 * std::max(ask.stepOffset, 0.0f) + 3 * ask.skin) + 0.2f;
    const btVector3 grow(reach, reach, reach);
    entries_.clear();
    scene.looseNear(mover.aabbMin - grow, mover.aabbMax + grow, entries_);
    out.clear();
    for (const ColliderEntry* e : entries_)
        out.push_back({e, e->sequence, e->shape, e->position, e->scale, e->rotation, e->layer, e->trigger});
}

}  // namespace platform::detail

#include "platform/physics/CharacterMover.h"

#include "platform/core/Game.h"
#include "platform/physics/PhysicsBackend.h"

namespace platform {

void CharacterMover::Move(Vec3 displacement) {
    // A mover that is switched off does not move, as the game expects of a disabled controller.
    if (!isActiveAndEnabled()) return;
    game().slot<PhysicsWorld>().backend().move(*this, displacement);
}

}  // namespace platform

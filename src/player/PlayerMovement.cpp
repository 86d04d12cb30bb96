#include "player/PlayerMovement.h"

#include <cmath>

#include "characters/Character.h"
#include "core/MatchManager.h"
#include "services/Sounds.h"

using platform::Vec3;

void PlayerMovement::onStart() {
    if (charater && charater->isPlayer) isRun = false;
}

void PlayerMovement::update() {
    Character* c = charater.get();
    MatchManager* gm = MatchManager::instance(game());
    if (!c || !gm || !c->isPlayer || !c->isCharacterPlayGame) return;
    // A seeker player waits out the hiding countdown where it stands.
    if (gm->playerIsGrubble && !gm->grubblePlay) return;

    const platform::Joystick* stick = gm->controlOfPlayer.get();
    const float x = stick ? stick->horizontal() : 0.0f;
    const float y = stick ? stick->vertical() : 0.0f;
    const bool still = x == 0 && y == 0;
    const float dt = game().time().deltaTime;

    if (platform::CharacterMover* mover = characterController.get()) {
        const platform::Transform& t = c->transform();
        mover->Move((t.right() * x + t.forward() * y) * gm->speedMove * dt);
    }
    fall(dt, gm->gravityPlayer);

    // A hider standing still while the seekers hunt gets one sent after a while.
    if (!gm->playerIsGrubble && gm->grubblePlay) {
        if (still && !isIdle) {
            isIdle = true;
            startRoutine(CountTimeGrubbleFollowPlayer());
        } else if (!still && isIdle) {
            stopAllRoutines();
            isIdle = false;
        }
    }

    if (!still && !isRun) {
        isRun = true;
        Sounds::playEffect(game(), gm->audioStepPlayer.get());
        if (gm->aniHandPlayer) gm->aniHandPlayer->setBool("Run", true);
    } else if (still && isRun) {
        isRun = false;
        // Whatever the sound setting: a step started before sounds were switched off ends too.
        if (gm->audioStepPlayer) gm->audioStepPlayer->stop();
        if (gm->aniHandPlayer) gm->aniHandPlayer->setBool("Run", false);
    }
}

platform::Routine PlayerMovement::CountTimeGrubbleFollowPlayer() {
    MatchManager* gm = MatchManager::instance(game());
    co_await platform::seconds(gm ? gm->countDownGrubbleFollowPlayer : 0.0f);
    if (Character* seeker = SelectGrubble()) seeker->AiGrubble(2);
}

Character* PlayerMovement::SelectGrubble() {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm || gm->listGrubble.empty()) return nullptr;
    const int index = game().random().range(0, static_cast<int>(gm->listGrubble.size()));
    return gm->listGrubble[static_cast<std::size_t>(index)].get();
}

void PlayerMovement::fall(float dt, float gravity) {
    platform::CharacterMover* mover = characterController.get();
    if (!mover) return;
    // The scene gives the pull's strength; it always pulls down.
    velocity.y -= std::fabs(gravity) * dt;
    mover->Move(velocity * dt);
    // Standing on a floor ends the fall, so stepping off a ledge after a long match does not
    // drop the player at the speed of every second spent standing.
    if (mover->isGrounded() && velocity.y < 0) velocity.y = 0;
}

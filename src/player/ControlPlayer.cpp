/*
 * Turns joystick input into a run. While the character's controlJoystick flag is set, update picks
 * the speeds for the side played and switches between the run and idle animations as the stick
 * leaves or returns to rest. Only a running character that is in play then goes on to be moved,
 * turned and pulled down.
 */
#include "player/ControlPlayer.h"

#include <cmath>

#include "characters/CharaterManager2.h"
#include "core/GameManager.h"

using platform::Vec3;

void ControlPlayer::onStart() {
    if (GameManager* gm = GameManager::instance(game())) joystick = gm->controlOfPlayer;
}

void ControlPlayer::update() {
    CharaterManager2* c = character.get();
    GameManager* gm = GameManager::instance(game());
    if (!c || !gm || !c->controlJoystick) return;
    speed = gm->playerIsGrubble ? speedGrubble : speedMan;
    speedRotate = gm->playerIsGrubble ? speedRotateGrubble : speedRotateMan;

    const float x = joystick ? joystick->horizontal() : 0.0f;
    const float z = joystick ? joystick->vertical() : 0.0f;
    if (x != 0 || z != 0) {
        // The animation is requested only on the change of state, not on every frame the stick is
        // held.
        if (!isRun) {
            isRun = true;
            c->ControlAni(TypeAni::Run);
        }
        controlX = x;
        controlZ = z;
    } else if (isRun) {
        isRun = false;
        c->ControlAni(TypeAni::Idle);
    }
    if (!c->isCharacterPlayGame || !isRun) return;

    const float dt = game().time().deltaTime;
    platform::CharacterMover* mover = characterController.get();
    // Normalising discards how far the stick is pushed: (0.3, 0.4) becomes (0.6, 0.8), so any tilt
    // runs at full speed.
    moveDirection = platform::math::normalize({controlX, 0, controlZ});
    if (controlX != 0 || controlZ != 0) {
        if (mover) mover->Move(moveDirection * speed * dt);
        if (platform::Transform* root = rootCharacter.get())
            root->setRotation(platform::math::rotateTowards(
                root->rotation(), platform::math::lookRotation(moveDirection), speedRotate * dt));
    }
    if (!mover) return;
    // The absolute value makes gravity pull down whichever sign the field has; 20 over a 0.02 s
    // frame lowers velocity.y by 0.4.
    velocity.y -= std::fabs(gravityCharacter) * dt;
    mover->Move(velocity * dt);
    // Without this reset the fall speed would keep growing on the ground.
    if (mover->isGrounded() && velocity.y < 0) velocity.y = 0;
}

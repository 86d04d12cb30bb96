#include "player/PlayerMovement.h"

#include <cmath>

#include "characters/Character.h"
#include "core/MatchManager.h"
#include "services/Sounds.h"

using platform::Vec3;

void PlayerMovement::onStart() {
    if (character && character->isPlayer) walking = false;
}

void PlayerMovement::update() {
    Character* c = character.get();
    MatchManager* gm = MatchManager::instance(game());
    if (!c || !gm || !c->isPlayer || !c->inMatch) return;
    // A seeker player waits out the hiding countdown where it stands.
    if (gm->playerIsSeeker() && !gm->seekersHunting()) return;

    const platform::Joystick* stick = gm->moveJoystick();
    const float x = stick ? stick->horizontal() : 0.0f;
    const float y = stick ? stick->vertical() : 0.0f;
    const bool still = x == 0 && y == 0;
    const float dt = game().time().deltaTime;

    if (platform::CharacterMover* m = mover.get()) {
        const platform::Transform& t = c->transform();
        m->Move((t.right() * x + t.forward() * y) * gm->moveSpeed() * dt);
    }
    fall(dt, gm->tuning().playerGravity);

    // A hider standing still while the seekers hunt gets one sent after a while.
    if (!gm->playerIsSeeker() && gm->seekersHunting()) {
        if (still && !standingStill) {
            standingStill = true;
            startRoutine(sendSeekerWhenIdle());
        } else if (!still && standingStill) {
            stopAllRoutines();
            standingStill = false;
        }
    }

    if (!still && !walking) {
        walking = true;
        Sounds::playEffect(game(), gm->footstepAudio());
        if (gm->handsAnimation()) gm->handsAnimation()->setBool("Run", true);
    } else if (still && walking) {
        walking = false;
        // Whatever the sound setting: a step started before sounds were switched off ends too.
        if (gm->footstepAudio()) gm->footstepAudio()->stop();
        if (gm->handsAnimation()) gm->handsAnimation()->setBool("Run", false);
    }
}

platform::Routine PlayerMovement::sendSeekerWhenIdle() {
    MatchManager* gm = MatchManager::instance(game());
    co_await platform::seconds(gm ? gm->tuning().idleTimeBeforeSeekerSent : 0.0f);
    if (Character* seeker = randomSeeker()) seeker->order(2);
}

Character* PlayerMovement::randomSeeker() {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm || gm->seekers().empty()) return nullptr;
    const int index = game().random().range(0, static_cast<int>(gm->seekers().size()));
    return gm->seekers()[static_cast<std::size_t>(index)].get();
}

void PlayerMovement::fall(float dt, float gravity) {
    platform::CharacterMover* m = mover.get();
    if (!m) return;
    // The scene gives the pull's strength; it always pulls down.
    fallVelocity.y -= std::fabs(gravity) * dt;
    m->Move(fallVelocity * dt);
    // Standing on a floor ends the fall, so stepping off a ledge after a long match does not
    // drop the player at the speed of every second spent standing.
    if (m->isGrounded() && fallVelocity.y < 0) fallVelocity.y = 0;
}

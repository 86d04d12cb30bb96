#pragma once
// Moves the character the player drives, in first person, from the match manager's joystick
// (the on-screen stick, the keys and the gamepad's left stick all feed it). Movement follows
// the character's own facing, which the look camera turns, at the match's current speed, with
// gravity. It also runs the hands' run animation and the footsteps, and punishes a hiding
// player who stands still: after countDownGrubbleFollowPlayer seconds a random seeker is sent
// to where the player stands.
//
// It acts only while its character is the player's and is in the match, so every character
// may carry one; PlayerControlBinder gives the player's character one at match start.

#include "platform/core/Game.h"
#include "platform/physics/CharacterMover.h"
#include "platform/ui/Joystick.h"

class Character;

class PlayerMovement : public platform::Behaviour<PlayerMovement> {
public:
    static constexpr const char* kClassName = "PlayerMovement";

    platform::Ref<Character> character;             ///< the character moved
    platform::Ref<platform::CharacterMover> mover;  ///< its mover
    bool standingStill = false;                     ///< standing still since the idle timer was started
    bool walking = false;                           ///< the run animation and the footsteps are on
    platform::Vec3 fallVelocity{0};                 ///< fall speed; only y changes [world units/s]

    void onStart() override;
    void update();

    /// Waits countDownGrubbleFollowPlayer seconds, then sends a random seeker to the player.
    platform::Routine sendSeekerWhenIdle();
    /// A uniformly drawn seeker of the match, or nullptr when there is none.
    Character* randomSeeker();

private:
    void fall(float dt, float gravity);
};

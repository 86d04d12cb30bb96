#pragma once
// Readies the player's side of a match as the characters start (the match manager's
// charactersStart): the player's character gets its PlayerMovement, with its own
// mover, unless its template already carries one; and while the player hides, every seeker
// gets a Target marker, so the off-screen indicator shows where the seekers are.
//
// One per scene, made by the player rig. It subscribes before any level's characters do, so
// it runs first in that event; the player's character is marked by then (the level set-up
// marks it, and the match start marks the hider's).

#include "platform/core/Game.h"

class Character;

class PlayerMatchSetup : public platform::Behaviour<PlayerMatchSetup> {
public:
    static constexpr const char* kClassName = "PlayerMatchSetup";

    bool markSeekers = true;  ///< put Target markers on the seekers when the player hides

    void onEnable() override;
    void onDisable() override;

    /// The player's character's movement and the seekers' markers for the match starting now.
    void setUpMatch();
    /// The character the player drives in this level, or nullptr.
    Character* playerCharacter() const;

private:
    bool subscribed_ = false;
};

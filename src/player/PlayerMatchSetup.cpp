#include "player/PlayerMatchSetup.h"

#include "characters/Character.h"
#include "core/MatchManager.h"
#include "platform/physics/CharacterMover.h"
#include "player/PlayerMovement.h"
#include "player/TrackedTarget.h"

void PlayerMatchSetup::onEnable() {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm || subscribed_) return;
    gm->actionPlayCharacterAi.add(this, &PlayerMatchSetup::SetupMatch);
    subscribed_ = true;
}

void PlayerMatchSetup::onDisable() {
    MatchManager* gm = MatchManager::instance(game());
    if (gm && subscribed_) gm->actionPlayCharacterAi.remove(this, &PlayerMatchSetup::SetupMatch);
    subscribed_ = false;
}

void PlayerMatchSetup::SetupMatch() {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    if (Character* player = playerCharacter()) {
        PlayerMovement* movement = player->object().getComponent<PlayerMovement>();
        if (!movement) movement = &player->object().addComponent<PlayerMovement>();
        if (!movement->charater) movement->charater = player;
        if (!movement->characterController)
            movement->characterController = player->object().getComponent<platform::CharacterMover>();
        if (!movement->joystickMove) movement->joystickMove = gm->controlOfPlayer;
    }
    if (!markSeekers || gm->playerIsGrubble) return;
    for (const auto& seeker : gm->listGrubble)
        if (seeker && !seeker->isPlayer && !seeker->object().getComponent<TrackedTarget>()) {
            // Seen seekers need no mark; only the ones out of sight get an arrow.
            seeker->object().addComponent<TrackedTarget>().needBoxIndicator = false;
        }
}

Character* PlayerMatchSetup::playerCharacter() const {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return nullptr;
    // The side played decides which list to look in: a level may still carry the mark of
    // the other side's character from its set-up.
    const auto& first = gm->playerIsGrubble ? gm->listGrubble : gm->listCharacter;
    const auto& second = gm->playerIsGrubble ? gm->listCharacter : gm->listGrubble;
    for (const auto* list : {&first, &second})
        for (const auto& c : *list)
            if (c && c->isPlayer) return c.get();
    return nullptr;
}

#include "player/PlayerMatchSetup.h"

#include "characters/Character.h"
#include "core/MatchManager.h"
#include "platform/physics/CharacterMover.h"
#include "player/PlayerMovement.h"
#include "player/TrackedTarget.h"

void PlayerMatchSetup::onEnable() {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm || subscribed_) return;
    gm->charactersStart.add(this, &PlayerMatchSetup::setUpMatch);
    subscribed_ = true;
}

void PlayerMatchSetup::onDisable() {
    MatchManager* gm = MatchManager::instance(game());
    if (gm && subscribed_) gm->charactersStart.remove(this, &PlayerMatchSetup::setUpMatch);
    subscribed_ = false;
}

void PlayerMatchSetup::setUpMatch() {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    if (Character* player = playerCharacter()) {
        PlayerMovement* movement = player->object().getComponent<PlayerMovement>();
        if (!movement) movement = &player->object().addComponent<PlayerMovement>();
        if (!movement->character) movement->character = player;
        if (!movement->mover) movement->mover = player->object().getComponent<platform::CharacterMover>();
    }
    if (!markSeekers || gm->playerIsSeeker()) return;
    for (const auto& seeker : gm->seekers())
        if (seeker && !seeker->isPlayer && !seeker->object().getComponent<TrackedTarget>()) {
            // Seen seekers need no mark; only the ones out of sight get an arrow.
            seeker->object().addComponent<TrackedTarget>().wantsOnScreenMark = false;
        }
}

Character* PlayerMatchSetup::playerCharacter() const {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return nullptr;
    // The side played decides which list to look in: a level may still carry the mark of
    // the other side's character from its set-up.
    const auto& first = gm->playerIsSeeker() ? gm->seekers() : gm->hiders();
    const auto& second = gm->playerIsSeeker() ? gm->hiders() : gm->seekers();
    for (const auto* list : {&first, &second})
        for (const auto& c : *list)
            if (c && c->isPlayer) return c.get();
    return nullptr;
}

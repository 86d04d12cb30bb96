#include "characters/GoldPickup.h"

#include "characters/Character.h"
#include "core/MatchManager.h"
#include "platform/physics/Collider.h"
#include "services/Sounds.h"

void GoldPickup::onTriggerEnter(platform::Collider& other) {
    // Taken once: a character touches with more than one collider, and several may arrive in
    // the same frame.
    platform::Collider* own = object().getComponent<platform::Collider>();
    if (!own || !own->enabled()) return;
    const Character* character = other.object().getComponent<Character>();
    // The replaced level's characters, gone at the end of the load's frame, leave the new coins be.
    if (character && !character->inPlayedLevel()) return;
    own->setEnabled(false);
    if (takenEffect) takenEffect->play();
    if (coinModel) coinModel->setActive(false);
    MatchManager* gm = MatchManager::instance(game());
    if (!character || !character->isPlayer || !gm) return;
    gm->collectGold(goldValue);
    Sounds::playEffect(game(), audio.get());
}

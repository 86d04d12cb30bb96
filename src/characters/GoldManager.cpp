#include "characters/GoldManager.h"

#include "characters/CharaterManager2.h"
#include "core/GameManager.h"
#include "platform/physics/Collider.h"
#include "services/SoundManager.h"

void GoldManager::onTriggerEnter(platform::Collider& other) {
    // Taken once: a character touches with more than one collider, and several may arrive in
    // the same frame.
    platform::Collider* own = object().getComponent<platform::Collider>();
    if (!own || !own->enabled()) return;
    own->setEnabled(false);
    if (fxGetGold) fxGetGold->play();
    if (modelGold) modelGold->setActive(false);
    const CharaterManager2* character = other.object().getComponent<CharaterManager2>();
    GameManager* gm = GameManager::instance(game());
    if (!character || !character->isPlayer || !gm) return;
    gm->goldCollect += goldPlus;
    gm->SetGold(goldPlus);
    SoundManager::playEffect(game(), audio.get());
}

/*
 * Makes a pair of hands the one the match animates and dresses it on enable. skinMaterial chooses
 * the material from the side played, the seekers present and the saved profile, and wear applies
 * it to all the pair's renderers.
 */
#include "player/HandSkin.h"

#include "characters/Character.h"
#include "core/MatchManager.h"
#include "profile/PlayerProfile.h"
#include "shop/SkinCatalogue.h"

void HandSkin::onEnable() {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    gm->setHandsAnimation(animation.get());
    wear(skinMaterial());
}

void HandSkin::wear(const std::shared_ptr<platform::Material>& material) {
    // Lets callers pass skinMaterial's result unchecked: null leaves the current look in place.
    if (!material) return;
    if (mainRenderer) mainRenderer->material = material;
    for (const auto& part : skinParts)
        if (part) part->material = material;
}

std::shared_ptr<platform::Material> HandSkin::skinMaterial() const {
    const MatchManager* gm = MatchManager::instance(game());
    const SkinCatalogue* shop = SkinCatalogue::instance(game());
    if (!gm || !shop) return nullptr;
    const PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    // The seeker must match the chosen colour and have a body renderer; if none does, the search
    // falls through to the catalogue skin.
    if (gm->playerIsSeeker()) {
        // The paws are those of the monster played: they wear what its body wears.
        for (const auto& seeker : gm->seekers())
            if (seeker && seeker->isBlueSeeker == gm->blueSeekerChosen() && seeker->seekerBody)
                return seeker->seekerBody->material;
        if (shop->seekerSkins.empty()) return nullptr;
        return shop->seekerSkin(profile.seekerSkin).bodyMaterial;
    }
    if (shop->hiderSkins.empty()) return nullptr;
    return shop->hiderSkin(profile.hiderSkin).handMaterial;
}

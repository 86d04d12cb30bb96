/*
 * Publishes the skin lists for the whole game and resolves ids: in a list of 5, ids 7 and -1 both
 * read as skin 0.
 */
#include "shop/SkinCatalogue.h"

#include "platform/core/Instance.h"

SkinCatalogue* SkinCatalogue::instance(platform::Game& game) { return platform::instanceOf<SkinCatalogue>(game); }

void SkinCatalogue::onCreate() {
    object().keepAcrossLoads();
    platform::setInstance(game(), this);
}

const HiderSkin& SkinCatalogue::hiderSkin(int id) const {
    // On an empty list the fallback 0 is itself out of range, and at() throws.
    return hiderSkins.at(static_cast<std::size_t>(validHiderId(id)));
}

const SeekerSkin& SkinCatalogue::seekerSkin(int id) const {
    return seekerSkins.at(static_cast<std::size_t>(validSeekerId(id)));
}

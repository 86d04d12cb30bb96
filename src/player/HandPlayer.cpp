/*
 * Registers a pair of hands with the match and dresses it whenever it is enabled. onEnable hands
 * its animation to the GameManager, then passes the result of skinMaterial to wear, which covers
 * the main renderer and the extra parts.
 */
#include "player/HandPlayer.h"

#include "core/GameManager.h"
#include "core/InfoPlayer.h"
#include "shop/DataShop.h"

void HandPlayer::onEnable() {
    GameManager* gm = GameManager::instance(game());
    if (!gm) return;
    gm->aniHandPlayer = aniHand;
    wear(skinMaterial());
}

void HandPlayer::wear(const std::shared_ptr<platform::Material>& material) {
    // A null material means no skin was found; the renderers then keep what they have.
    if (!material) return;
    if (skinnedMeshRendererHand) skinnedMeshRendererHand->material = material;
    for (const auto& part : skinParts)
        if (part) part->material = material;
}

std::shared_ptr<platform::Material> HandPlayer::skinMaterial() const {
    const GameManager* gm = GameManager::instance(game());
    const DataShop* shop = DataShop::instance(game());
    if (!gm || !shop) return nullptr;
    const InfoPlayer::Profile& profile = InfoPlayer::profile(game());
    if (gm->playerIsGrubble) {
        // An empty list is caught before the lookup, so the saved id is never used on it.
        if (shop->produProductShopGrubblectShop.empty()) return nullptr;
        return shop->seekerSkin(profile.idItemShopGrubble).materialProduct;
    }
    if (shop->productShop.empty()) return nullptr;
    return shop->hiderSkin(profile.idItemShopPlayer).materialHandProduct;
}

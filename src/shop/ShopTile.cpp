/*
 * Handles presses on one shop tile: buying pays and records ownership in the profile, then runs
 * the same path as a press on the tile, which hands the selection to the shop screen.
 */
#include "shop/ShopTile.h"

#include <string>

#include "platform/prefs/PreferenceStore.h"
#include "profile/PlayerProfile.h"
#include "services/Sounds.h"
#include "shop/ShopScreen.h"

const platform::OperationTable& ShopTile::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<ShopTile>({
        {"onBuyPressed", &ShopTile::onBuyPressed},
        {"onTilePressed", &ShopTile::onTilePressed},
    });
    return table;
}

void ShopTile::onStart() {
    if (priceLabel) priceLabel->text = std::to_string(price);
}

void ShopTile::onBuyPressed() {
    PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    if (isOwned || profile.gold < price) return;
    // Set before onTilePressed, which turns away a tile that is not owned. It also makes a second
    // press on the buy button return early, so the price is paid once.
    isOwned = true;
    profile.buy(price,
                skinKind != 0 ? PlayerProfile::seekerSkinOwnedKey(skinId) : PlayerProfile::hiderSkinOwnedKey(skinId));
    // This also plays the click, so a refused purchase stays silent.
    onTilePressed();
    showOwnership();
    if (ShopScreen* shop = ShopScreen::instance(game())) shop->showGoldBalance();
}

void ShopTile::showOwnership() {
    if (buyButton) buyButton->setActive(!isOwned);
    if (ownedTag) ownedTag->setActive(isOwned);
}

void ShopTile::onTilePressed() {
    Sounds::playClick(game());
    if (!isOwned) return;
    ShopScreen* shop = ShopScreen::instance(game());
    if (!shop) return;
    shop->selectSkin(*this);
}

/*
 * Runs one shop tile: buying takes the price from the gold, stores ownership and goes on to select
 * the skin, and selecting hands the tile to the ShopManager.
 */
#include "shop/ItemShop.h"

#include <string>

#include "core/InfoPlayer.h"
#include "platform/prefs/PreferenceStore.h"
#include "services/SoundManager.h"
#include "shop/ShopManager.h"

const platform::OperationTable& ItemShop::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<ItemShop>({
        {"EventBuy", &ItemShop::EventBuy},
        {"eventSelect", &ItemShop::eventSelect},
    });
    return table;
}

void ItemShop::onStart() {
    if (txtPrice) txtPrice->text = std::to_string(price);
}

void ItemShop::EventBuy() {
    InfoPlayer::Profile& profile = InfoPlayer::profile(game());
    // An owned tile is never charged again. Gold equal to the price is enough: 100 gold buys a
    // tile at 100 and leaves 0.
    if (isBuy || profile.GoldPlayer < price) return;
    isBuy = true;
    profile.set(&InfoPlayer::Profile::GoldPlayer, profile.GoldPlayer - price);
    profile.store.setInt(typeProduct != 0 ? InfoPlayer::keyProductGrubble(id) : InfoPlayer::keyProductPlayer(id), 1);
    // Relies on isBuy being set above, as eventSelect ignores a tile that is not owned.
    eventSelect();
    if (btnBuy) btnBuy->setActive(false);
    if (ShopManager* shop = ShopManager::instance(game())) shop->SetTextCoin();
}

void ItemShop::eventSelect() {
    SoundManager::PlayClick(game());
    if (!isBuy) return;
    ShopManager* shop = ShopManager::instance(game());
    if (!shop) return;
    shop->select(*this);
}

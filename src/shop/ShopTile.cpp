#include "shop/ShopTile.h"

#include <string>

#include "profile/PlayerProfile.h"
#include "platform/prefs/PreferenceStore.h"
#include "services/Sounds.h"
#include "shop/ShopScreen.h"

const platform::OperationTable& ShopTile::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<ShopTile>({
        {"EventBuy", &ShopTile::EventBuy},
        {"eventSelect", &ShopTile::eventSelect},
    });
    return table;
}

void ShopTile::onStart() {
    if (txtPrice) txtPrice->text = std::to_string(price);
}

void ShopTile::EventBuy() {
    PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    if (isBuy || profile.GoldPlayer < price) return;
    isBuy = true;
    profile.set(&PlayerProfile::Profile::GoldPlayer, profile.GoldPlayer - price);
    profile.store.setInt(typeProduct != 0 ? PlayerProfile::keyProductGrubble(id) : PlayerProfile::keyProductPlayer(id), 1);
    eventSelect();
    if (btnBuy) btnBuy->setActive(false);
    if (ShopScreen* shop = ShopScreen::instance(game())) shop->SetTextCoin();
}

void ShopTile::eventSelect() {
    Sounds::PlayClick(game());
    if (!isBuy) return;
    ShopScreen* shop = ShopScreen::instance(game());
    if (!shop) return;
    shop->select(*this);
}

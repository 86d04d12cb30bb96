/*
 * Registers the skin catalogue, keeps it across scene loads and looks skins up by validated id.
 */
#include "shop/DataShop.h"

#include "platform/core/Instance.h"

DataShop* DataShop::instance(platform::Game& game) { return platform::instanceOf<DataShop>(game); }

void DataShop::onCreate() {
    object().keepAcrossLoads();
    platform::setInstance(game(), this);
}

const ProductShop& DataShop::hiderSkin(int id) const {
    // An empty catalogue has no index that at accepts, so callers check for that first.
    return productShop.at(static_cast<std::size_t>(validHiderId(id)));
}

const ProductShopGrubble& DataShop::seekerSkin(int id) const {
    return produProductShopGrubblectShop.at(static_cast<std::size_t>(validSeekerId(id)));
}

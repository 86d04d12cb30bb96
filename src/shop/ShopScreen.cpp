#include "shop/ShopScreen.h"

#include <string>

#include "profile/PlayerProfile.h"
#include "platform/core/Instance.h"
#include "platform/prefs/PreferenceStore.h"
#include "services/Sounds.h"
#include "shop/SkinCatalogue.h"
#include "shop/ShopTile.h"
#include "shop/SkinIcon.h"

using platform::SceneObject;

ShopScreen* ShopScreen::instance(platform::Game& game) { return platform::instanceOf<ShopScreen>(game); }

const platform::OperationTable& ShopScreen::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<ShopScreen>({
        {"LoadTypeShop", &ShopScreen::LoadTypeShop},
        {"LoadDetail", &ShopScreen::LoadDetail},
        {"SetTextCoin", &ShopScreen::SetTextCoin},
        {"BackShop", &ShopScreen::BackShop},
    });
    return table;
}

void ShopScreen::onStart() {
    platform::setInstance(game(), this);
    SetTextCoin();
    LoadTypeShop(0);
}

void ShopScreen::LoadTypeShop(int idShop) {
    Sounds::PlayClick(game());
    const bool seeker = idShop != 0;
    if (modelPlayer) modelPlayer->setActive(!seeker);
    if (modelGrubble) modelGrubble->setActive(seeker);
    if (shopProductPlayer) shopProductPlayer->setActive(!seeker);
    if (shopProductGrubble) shopProductGrubble->setActive(seeker);
    if (imgTypePlayer) imgTypePlayer->sprite = seeker ? sprTypeUnSelect : sprTypeSelect;
    if (imgTypeGrubble) imgTypeGrubble->sprite = seeker ? sprTypeSelect : sprTypeUnSelect;

    bool& built = seeker ? loadFirstShopGrubble : loadFirstShopPlayer;
    if (!built) {
        built = true;
        buildTiles(seeker ? 1 : 0);
    }
    LoadDetail(seeker ? 1 : 0);
}

void ShopScreen::LoadDetail(int id) {
    const SkinCatalogue* data = SkinCatalogue::instance(game());
    if (!data) return;
    const PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    if (id == 0) {
        if (data->productShop.empty() || !SkinnedMeshRendererDetail) return;
        const HiderSkin& skin = data->hiderSkin(profile.idItemShopPlayer);
        if (skin.meshProduct) SkinnedMeshRendererDetail->mesh = skin.meshProduct;
        if (skin.materialProduct) SkinnedMeshRendererDetail->material = skin.materialProduct;
    } else {
        if (data->produProductShopGrubblectShop.empty() || !SkinnedMeshRendererGrubble) return;
        const SeekerSkin& skin = data->seekerSkin(profile.idItemShopGrubble);
        if (skin.materialProduct) SkinnedMeshRendererGrubble->material = skin.materialProduct;
    }
}

void ShopScreen::SetTextCoin() {
    if (txtGold) txtGold->text = std::to_string(PlayerProfile::profile(game()).GoldPlayer);
}

void ShopScreen::BackShop() {
    Sounds::PlayClick(game());
    game().scenes().load("SampleScene");
}

void ShopScreen::select(ShopTile& tile) {
    PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    const bool seeker = tile.typeProduct != 0;
    int PlayerProfile::Profile::*field =
        seeker ? &PlayerProfile::Profile::idItemShopGrubble : &PlayerProfile::Profile::idItemShopPlayer;
    // The old frame goes first, so pressing the selected tile again leaves its frame shown. A
    // stored id beyond the catalogue framed tile 0 (see buildTiles), so that frame goes.
    int framed = profile.*field;
    if (const SkinCatalogue* data = SkinCatalogue::instance(game()))
        framed = seeker ? data->validSeekerId(framed) : data->validHiderId(framed);
    if (ShopTile* old = tileAt(tile.typeProduct, framed); old && old->boder) old->boder->setActive(false);
    if (tile.boder) tile.boder->setActive(true);
    profile.set(field, tile.id);
    LoadDetail(seeker ? 1 : 0);
}

void ShopScreen::buildTiles(int typeProduct) {
    const SkinCatalogue* data = SkinCatalogue::instance(game());
    SceneObject* container = typeProduct != 0 ? shopGrubble.get() : shopPlayer.get();
    if (!data || !container || !itemShop) return;
    const PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    const bool seeker = typeProduct != 0;
    const int count = static_cast<int>(seeker ? data->produProductShopGrubblectShop.size() : data->productShop.size());
    // A stored selection beyond the catalogue reads as skin 0, as the characters read it.
    const int selected =
        seeker ? data->validSeekerId(profile.idItemShopGrubble) : data->validHiderId(profile.idItemShopPlayer);
    for (int k = 0; k < count; ++k) {
        SceneObject& clone = game().instantiate(*itemShop, container);
        clone.setName("ItemShop" + std::to_string(k));
        clone.setActive(true);
        ShopTile* tile = clone.getComponent<ShopTile>();
        if (!tile) continue;
        tile->typeProduct = typeProduct;
        tile->id = k;
        if (seeker) {
            const SeekerSkin& skin = data->produProductShopGrubblectShop[static_cast<std::size_t>(k)];
            if (tile->imgProduct) tile->imgProduct->sprite = skin.sprProduct;
            tile->price = skin.price;
            if (tile->iconProduct && modelGrubble && skin.materialProduct)
                tile->iconProduct->setParts(SkinIcon::partsOf(*modelGrubble, SkinnedMeshRendererGrubble.get(), nullptr,
                                                              skin.materialProduct->color));
        } else {
            const HiderSkin& skin = data->productShop[static_cast<std::size_t>(k)];
            if (tile->imgProduct) tile->imgProduct->sprite = skin.sprProduct;
            tile->price = skin.price;
            if (tile->iconProduct && modelPlayer && skin.materialProduct) {
                // The tile shows the hider from the hips up, where the skins differ.
                tile->iconProduct->cropBelow = 0.4f;
                tile->iconProduct->setParts(SkinIcon::partsOf(*modelPlayer, SkinnedMeshRendererDetail.get(),
                                                              skin.meshProduct, skin.materialProduct->color));
            }
        }
        const std::string key = seeker ? PlayerProfile::keyProductGrubble(k) : PlayerProfile::keyProductPlayer(k);
        tile->isBuy = k == 0 || profile.store.getInt(key) != 0;
        if (tile->btnBuy) tile->btnBuy->setActive(!tile->isBuy);
        if (tile->boder) tile->boder->setActive(k == selected);
    }
}

ShopTile* ShopScreen::tileAt(int typeProduct, int id) const {
    const SceneObject* container = typeProduct != 0 ? shopGrubble.get() : shopPlayer.get();
    if (!container || id < 0 || id >= container->childCount()) return nullptr;
    return container->child(id).getComponent<ShopTile>();
}

/*
 * Runs the shop screen: it switches between the hider and the seeker page, builds a page's tiles
 * when it is first opened and shows the chosen skin on the preview model. A page or product type
 * of 0 means hiders, any other value seekers. Selection, ownership and gold live in the saved
 * profile, and the screen is drawn from it. A pressed tile comes back through select, which moves
 * the frame, stores the id and refreshes the preview with LoadDetail.
 */
#include "shop/ShopManager.h"

#include <string>

#include "core/InfoPlayer.h"
#include "platform/core/Instance.h"
#include "platform/prefs/PreferenceStore.h"
#include "services/SoundManager.h"
#include "shop/DataShop.h"
#include "shop/ItemShop.h"
#include "shop/SkinIcon.h"

using platform::SceneObject;

ShopManager* ShopManager::instance(platform::Game& game) { return platform::instanceOf<ShopManager>(game); }

const platform::OperationTable& ShopManager::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<ShopManager>({
        {"LoadTypeShop", &ShopManager::LoadTypeShop},
        {"LoadDetail", &ShopManager::LoadDetail},
        {"SetTextCoin", &ShopManager::SetTextCoin},
        {"BackShop", &ShopManager::BackShop},
    });
    return table;
}

void ShopManager::onStart() {
    platform::setInstance(game(), this);
    SetTextCoin();
    // Opens on the hider page through the same path as a tab press, so the click sounds here too.
    LoadTypeShop(0);
}

void ShopManager::LoadTypeShop(int idShop) {
    SoundManager::PlayClick(game());
    const bool seeker = idShop != 0;
    if (modelPlayer) modelPlayer->setActive(!seeker);
    if (modelGrubble) modelGrubble->setActive(seeker);
    if (shopProductPlayer) shopProductPlayer->setActive(!seeker);
    if (shopProductGrubble) shopProductGrubble->setActive(seeker);
    if (imgTypePlayer) imgTypePlayer->sprite = seeker ? sprTypeUnSelect : sprTypeSelect;
    if (imgTypeGrubble) imgTypeGrubble->sprite = seeker ? sprTypeSelect : sprTypeUnSelect;

    // Refers to the flag of the page being opened, so setting it marks that page alone. Coming
    // back to a page then shows its existing tiles instead of adding a second set.
    bool& built = seeker ? loadFirstShopGrubble : loadFirstShopPlayer;
    if (!built) {
        built = true;
        buildTiles(seeker ? 1 : 0);
    }
    LoadDetail(seeker ? 1 : 0);
}

// Here id is the page, not a skin; the skin to show is the one stored in the profile for that
// page.
void ShopManager::LoadDetail(int id) {
    const DataShop* data = DataShop::instance(game());
    if (!data) return;
    const InfoPlayer::Profile& profile = InfoPlayer::profile(game());
    if (id == 0) {
        // hiderSkin uses a bounds-checked lookup that throws on an empty catalogue, so that case
        // has to end here.
        if (data->productShop.empty() || !SkinnedMeshRendererDetail) return;
        const ProductShop& skin = data->hiderSkin(profile.idItemShopPlayer);
        // A skin without a mesh or material leaves the preview with the one it already has.
        if (skin.meshProduct) SkinnedMeshRendererDetail->mesh = skin.meshProduct;
        if (skin.materialProduct) SkinnedMeshRendererDetail->material = skin.materialProduct;
    } else {
        if (data->produProductShopGrubblectShop.empty() || !SkinnedMeshRendererGrubble) return;
        const ProductShopGrubble& skin = data->seekerSkin(profile.idItemShopGrubble);
        if (skin.materialProduct) SkinnedMeshRendererGrubble->material = skin.materialProduct;
    }
}

void ShopManager::SetTextCoin() {
    if (txtGold) txtGold->text = std::to_string(InfoPlayer::profile(game()).GoldPlayer);
}

void ShopManager::BackShop() {
    SoundManager::PlayClick(game());
    game().scenes().load("SampleScene");
}

void ShopManager::select(ItemShop& tile) {
    InfoPlayer::Profile& profile = InfoPlayer::profile(game());
    const bool seeker = tile.typeProduct != 0;
    // A pointer to member lets the code below read and store the selection of either kind without
    // branching again.
    int InfoPlayer::Profile::*field =
        seeker ? &InfoPlayer::Profile::idItemShopGrubble : &InfoPlayer::Profile::idItemShopPlayer;
    // The old frame goes first, so pressing the selected tile again leaves its frame shown. A
    // stored id beyond the catalogue framed tile 0 (see buildTiles), so that frame goes.
    int framed = profile.*field;
    if (const DataShop* data = DataShop::instance(game()))
        framed = seeker ? data->validSeekerId(framed) : data->validHiderId(framed);
    // tileAt may find nothing, for example before the page has tiles, and then there is no frame
    // to hide.
    if (ItemShop* old = tileAt(tile.typeProduct, framed); old && old->boder) old->boder->setActive(false);
    if (tile.boder) tile.boder->setActive(true);
    // Stored before LoadDetail, which reads the id back from the profile; in the other order the
    // preview would show the former skin.
    profile.set(field, tile.id);
    LoadDetail(seeker ? 1 : 0);
}

void ShopManager::buildTiles(int typeProduct) {
    const DataShop* data = DataShop::instance(game());
    SceneObject* container = typeProduct != 0 ? shopGrubble.get() : shopPlayer.get();
    if (!data || !container || !itemShop) return;
    const InfoPlayer::Profile& profile = InfoPlayer::profile(game());
    const bool seeker = typeProduct != 0;
    const int count = static_cast<int>(seeker ? data->produProductShopGrubblectShop.size() : data->productShop.size());
    // A stored selection beyond the catalogue reads as skin 0, as the characters read it.
    const int selected =
        seeker ? data->validSeekerId(profile.idItemShopGrubble) : data->validHiderId(profile.idItemShopPlayer);
    // tileAt later finds a tile by its child position, so the tiles have to be made in id order
    // and the container must hold nothing before them.
    for (int k = 0; k < count; ++k) {
        SceneObject& clone = game().instantiate(*itemShop, container);
        clone.setName("ItemShop" + std::to_string(k));
        clone.setActive(true);
        ItemShop* tile = clone.getComponent<ItemShop>();
        // The clone stays in the container even when it is skipped, so the positions of the later
        // tiles still match their ids.
        if (!tile) continue;
        tile->typeProduct = typeProduct;
        tile->id = k;
        if (seeker) {
            const ProductShopGrubble& skin = data->produProductShopGrubblectShop[static_cast<std::size_t>(k)];
            if (tile->imgProduct) tile->imgProduct->sprite = skin.sprProduct;
            tile->price = skin.price;
            // The colour is read through the material, so a skin without one gets no icon parts.
            // The mesh argument is null here, while the hider branch passes the skin's own mesh.
            if (tile->iconProduct && modelGrubble && skin.materialProduct)
                tile->iconProduct->setParts(SkinIcon::partsOf(*modelGrubble, SkinnedMeshRendererGrubble.get(), nullptr,
                                                              skin.materialProduct->color));
        } else {
            const ProductShop& skin = data->productShop[static_cast<std::size_t>(k)];
            if (tile->imgProduct) tile->imgProduct->sprite = skin.sprProduct;
            tile->price = skin.price;
            if (tile->iconProduct && modelPlayer && skin.materialProduct) {
                // The tile shows the hider from the hips up, where the skins differ.
                tile->iconProduct->cropBelow = 0.4f;
                tile->iconProduct->setParts(SkinIcon::partsOf(*modelPlayer, SkinnedMeshRendererDetail.get(),
                                                              skin.meshProduct, skin.materialProduct->color));
            }
        }
        const std::string key = seeker ? InfoPlayer::keyProductGrubble(k) : InfoPlayer::keyProductPlayer(k);
        // Skin 0 of each kind is owned with nothing stored, so a new profile has something to
        // wear. The others need a non-zero value under their key, which EventBuy writes as 1.
        tile->isBuy = k == 0 || profile.store.getInt(key) != 0;
        if (tile->btnBuy) tile->btnBuy->setActive(!tile->isBuy);
        // With 5 skins and a stored id of 9, selected is 0 and tile 0 gets the frame.
        if (tile->boder) tile->boder->setActive(k == selected);
    }
}

ItemShop* ShopManager::tileAt(int typeProduct, int id) const {
    const SceneObject* container = typeProduct != 0 ? shopGrubble.get() : shopPlayer.get();
    // With 6 children the valid ids are 0 to 5. The check also covers a raw stored id, which
    // select passes on unvalidated when there is no DataShop.
    if (!container || id < 0 || id >= container->childCount()) return nullptr;
    return container->child(id).getComponent<ItemShop>();
}

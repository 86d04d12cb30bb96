/*
 * Keeps the shop's frames, preview models and gold label in step with the player's profile.
 * Starting publishes the screen and opens tab 0; a tab clones its tiles from the catalogue on its
 * first opening, then refreshes its preview. A press on an owned tile comes back through
 * selectSkin, which moves the frame, writes the profile and redraws the preview from it. A tile is
 * found again by its child position in the container, so the tiles must stay there in catalogue
 * order.
 */
#include "shop/ShopScreen.h"

#include <string>

#include "platform/core/Instance.h"
#include "platform/prefs/PreferenceStore.h"
#include "profile/PlayerProfile.h"
#include "services/Sounds.h"
#include "shop/ShopTile.h"
#include "shop/SkinCatalogue.h"
#include "shop/SkinIcon.h"

using platform::SceneObject;

ShopScreen* ShopScreen::instance(platform::Game& game) { return platform::instanceOf<ShopScreen>(game); }

const platform::OperationTable& ShopScreen::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<ShopScreen>({
        {"openTab", &ShopScreen::openTab},
        {"showSelectedSkin", &ShopScreen::showSelectedSkin},
        {"showGoldBalance", &ShopScreen::showGoldBalance},
        {"onBackPressed", &ShopScreen::onBackPressed},
    });
    return table;
}

void ShopScreen::onStart() {
    platform::setInstance(game(), this);
    showGoldBalance();
    openTab(0);
}

// Any nonzero idShop counts as the seeker tab and is passed on as 1. onStart comes through here
// too, so the click also sounds when the shop opens.
void ShopScreen::openTab(int idShop) {
    Sounds::playClick(game());
    const bool seeker = idShop != 0;
    if (hiderPreview) hiderPreview->setActive(!seeker);
    if (seekerPreview) seekerPreview->setActive(seeker);
    if (hiderTilePage) hiderTilePage->setActive(!seeker);
    if (seekerTilePage) seekerTilePage->setActive(seeker);
    if (hiderTabButton) hiderTabButton->sprite = seeker ? unselectedTabSprite : selectedTabSprite;
    if (seekerTabButton) seekerTabButton->sprite = seeker ? selectedTabSprite : unselectedTabSprite;

    // A reference to the flag of this tab, so setting it below is remembered. A second run of
    // buildTiles would append another full set of clones to the container.
    bool& built = seeker ? seekerTilesBuilt : hiderTilesBuilt;
    if (!built) {
        built = true;
        buildTiles(seeker ? 1 : 0);
    }
    showSelectedSkin(seeker ? 1 : 0);
}

void ShopScreen::showSelectedSkin(int id) {
    const SkinCatalogue* data = SkinCatalogue::instance(game());
    if (!data) return;
    const PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    if (id == 0) {
        // The lookup falls back to skin 0, which an empty list does not have, so emptiness is
        // ruled out first.
        if (data->hiderSkins.empty() || !hiderPreviewBody) return;
        const HiderSkin& skin = data->hiderSkin(profile.hiderSkin);
        // A skin without a mesh or material leaves that part of the preview as it was.
        if (skin.bodyMesh) hiderPreviewBody->mesh = skin.bodyMesh;
        if (skin.bodyMaterial) hiderPreviewBody->material = skin.bodyMaterial;
    } else {
        if (data->seekerSkins.empty() || !seekerPreviewBody) return;
        const SeekerSkin& skin = data->seekerSkin(profile.seekerSkin);
        if (skin.bodyMaterial) seekerPreviewBody->material = skin.bodyMaterial;
    }
}

void ShopScreen::showGoldBalance() {
    if (goldBalanceLabel) goldBalanceLabel->text = std::to_string(PlayerProfile::profile(game()).gold);
}

void ShopScreen::onBackPressed() {
    Sounds::playClick(game());
    game().scenes().load("GameScene");
}

void ShopScreen::selectSkin(ShopTile& tile) {
    PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    const bool seeker = tile.skinKind != 0;
    // A member pointer picks the profile field once, so the read of the old id and the write of
    // the new one below cannot end up on different kinds.
    int PlayerProfile::Profile::*field =
        seeker ? &PlayerProfile::Profile::seekerSkin : &PlayerProfile::Profile::hiderSkin;
    // The old frame goes first, so pressing the selected tile again leaves its frame shown. A
    // stored id beyond the catalogue framed tile 0 (see buildTiles), so that frame goes.
    int framed = profile.*field;
    // With 5 skins, a stored 9 becomes 0 here and the frame of tile 0 is taken away. Without a
    // catalogue the raw id is used, and tileAt turns an id out of range into nullptr.
    if (const SkinCatalogue* data = SkinCatalogue::instance(game()))
        framed = seeker ? data->validSeekerId(framed) : data->validHiderId(framed);
    if (ShopTile* old = tileAt(tile.skinKind, framed); old && old->selectionFrame)
        old->selectionFrame->setActive(false);
    if (tile.selectionFrame) tile.selectionFrame->setActive(true);
    // Must come before showSelectedSkin, which reads the id back from the profile rather than from
    // the tile.
    profile.set(field, tile.skinId);
    showSelectedSkin(seeker ? 1 : 0);
}

void ShopScreen::buildTiles(int typeProduct) {
    const SkinCatalogue* data = SkinCatalogue::instance(game());
    SceneObject* container = typeProduct != 0 ? seekerTileContainer.get() : hiderTileContainer.get();
    if (!data || !container || !tileTemplate) return;
    const PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    const bool seeker = typeProduct != 0;
    const int count = static_cast<int>(seeker ? data->seekerSkins.size() : data->hiderSkins.size());
    // A stored selection beyond the catalogue reads as skin 0, as the characters read it.
    const int selected = seeker ? data->validSeekerId(profile.seekerSkin) : data->validHiderId(profile.hiderSkin);
    for (int k = 0; k < count; ++k) {
        // Clones go in by ascending k, which is what lets tileAt use a skin id as a child index.
        // The container must hold no other children ahead of them.
        SceneObject& clone = game().instantiate(*tileTemplate, container);
        clone.setName("ItemShop" + std::to_string(k));
        // The template is kept inactive, so the clone is switched on explicitly.
        clone.setActive(true);
        ShopTile* tile = clone.getComponent<ShopTile>();
        // A clone without a ShopTile still takes up its child position, so the ids of the later
        // tiles still match.
        if (!tile) continue;
        tile->skinKind = typeProduct;
        tile->skinId = k;
        if (seeker) {
            const SeekerSkin& skin = data->seekerSkins[static_cast<std::size_t>(k)];
            if (tile->iconBackdrop) tile->iconBackdrop->sprite = skin.iconSprite;
            tile->price = skin.price;
            // Seeker skins differ only in colour here: the null mesh makes partsOf keep the mesh
            // of the preview body.
            if (tile->portrait && seekerPreview && skin.bodyMaterial)
                tile->portrait->setParts(
                    SkinIcon::partsOf(*seekerPreview, seekerPreviewBody.get(), nullptr, skin.bodyMaterial->color));
        } else {
            const HiderSkin& skin = data->hiderSkins[static_cast<std::size_t>(k)];
            if (tile->iconBackdrop) tile->iconBackdrop->sprite = skin.iconSprite;
            tile->price = skin.price;
            if (tile->portrait && hiderPreview && skin.bodyMaterial) {
                // The tile shows the hider from the hips up, where the skins differ.
                tile->portrait->cropBelow = 0.4f;
                tile->portrait->setParts(
                    SkinIcon::partsOf(*hiderPreview, hiderPreviewBody.get(), skin.bodyMesh, skin.bodyMaterial->color));
            }
        }
        const std::string key = seeker ? PlayerProfile::seekerSkinOwnedKey(k) : PlayerProfile::hiderSkinOwnedKey(k);
        // Skin 0 counts as owned without any stored key, so a new profile has something to select.
        tile->isOwned = k == 0 || profile.store.getInt(key) != 0;
        tile->showOwnership();
        if (tile->selectionFrame) tile->selectionFrame->setActive(k == selected);
    }
}

// Returns nullptr for a missing container, for an id outside its children, which includes a tab
// not built yet, and for a child without a ShopTile.
ShopTile* ShopScreen::tileAt(int typeProduct, int id) const {
    const SceneObject* container = typeProduct != 0 ? seekerTileContainer.get() : hiderTileContainer.get();
    if (!container || id < 0 || id >= container->childCount()) return nullptr;
    return container->child(id).getComponent<ShopTile>();
}

#pragma once
// The shop screen of "SceneShop": one tab per skin kind, one tile per catalogue entry (built
// on the first opening of the tab, once per visit), buying with gold, selecting an owned skin,
// a turning preview model per kind, and the way back to "GameScene".
//
// Ownership, the selection and the gold are stored the moment they change; characters and
// hands read the selection when the main scene sets them up again.

#include "platform/core/Game.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

class ShopTile;

class ShopScreen : public platform::Behaviour<ShopScreen> {
public:
    static constexpr const char* kClassName = "ShopScreen";
    /// The live shop screen; its tiles reach it through this.
    static ShopScreen* instance(platform::Game& game);

    platform::Ref<platform::TextLabel> goldBalanceLabel;
    platform::Ref<platform::SceneObject> tileTemplate;         ///< tile template (kept inactive), cloned per entry
    platform::Ref<platform::SceneObject> hiderTileContainer;   ///< container of the hider tiles
    platform::Ref<platform::SceneObject> seekerTileContainer;  ///< container of the seeker tiles
    platform::Ref<platform::MeshRenderer> hiderPreviewBody;    ///< hider preview body
    platform::Ref<platform::MeshRenderer> seekerPreviewBody;   ///< seeker preview body
    platform::Ref<platform::SceneObject> hiderPreview;         ///< the hider preview, shown on its tab
    platform::Ref<platform::SceneObject> seekerPreview;        ///< the seeker preview, shown on its tab
    platform::Ref<platform::Image> hiderTabButton;             ///< hider tab button
    platform::Ref<platform::Image> seekerTabButton;            ///< seeker tab button
    platform::Sprite selectedTabSprite;
    platform::Sprite unselectedTabSprite;
    platform::Ref<platform::SceneObject> hiderTilePage;   ///< page of the hider tiles
    platform::Ref<platform::SceneObject> seekerTilePage;  ///< page of the seeker tiles

    /// Publishes the shop, shows the gold and opens the hider tab.
    void onStart() override;

    /// Switches to a tab: 0 the hider skins, anything else the seeker skins.
    void openTab(int idShop);
    /// Shows the selected skin of a kind on its preview: 0 hider, anything else seeker.
    void showSelectedSkin(int id);
    /// Writes the gold balance into txtGold.
    void showGoldBalance();
    /// The back button: the main scene replaces the shop.
    void onBackPressed();

    /// Moves the frame of the tile's kind to `tile`, stores the selection and shows it on the
    /// preview. The tile must be owned (ShopTile::onTilePressed checks).
    void selectSkin(ShopTile& tile);

    static const platform::OperationTable& operationTable();

private:
    /// Clones one tile per entry of a kind into its container.
    void buildTiles(int typeProduct);
    /// The tile of catalogue index `id` in a kind's container, or nullptr.
    ShopTile* tileAt(int typeProduct, int id) const;

    bool hiderTilesBuilt = false;   ///< the hider tiles have been built
    bool seekerTilesBuilt = false;  ///< the seeker tiles have been built
};

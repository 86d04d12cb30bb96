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

    platform::Ref<platform::TextLabel> txtGold;
    platform::Ref<platform::SceneObject> itemShop;     ///< tile template (kept inactive), cloned per entry
    platform::Ref<platform::SceneObject> shopPlayer;   ///< container of the hider tiles
    platform::Ref<platform::SceneObject> shopGrubble;  ///< container of the seeker tiles
    platform::Ref<platform::MeshRenderer> SkinnedMeshRendererDetail;   ///< hider preview body
    platform::Ref<platform::MeshRenderer> SkinnedMeshRendererGrubble;  ///< seeker preview body
    platform::Ref<platform::SceneObject> modelPlayer;                  ///< the hider preview, shown on its tab
    platform::Ref<platform::SceneObject> modelGrubble;                 ///< the seeker preview, shown on its tab
    platform::Ref<platform::Image> imgTypePlayer;                      ///< hider tab button
    platform::Ref<platform::Image> imgTypeGrubble;                     ///< seeker tab button
    platform::Sprite sprTypeSelect;
    platform::Sprite sprTypeUnSelect;
    platform::Ref<platform::SceneObject> shopProductPlayer;   ///< page of the hider tiles
    platform::Ref<platform::SceneObject> shopProductGrubble;  ///< page of the seeker tiles

    /// Publishes the shop, shows the gold and opens the hider tab.
    void onStart() override;

    /// Switches to a tab: 0 the hider skins, anything else the seeker skins.
    void LoadTypeShop(int idShop);
    /// Shows the selected skin of a kind on its preview: 0 hider, anything else seeker.
    void LoadDetail(int id);
    /// Writes the gold balance into txtGold.
    void SetTextCoin();
    /// The back button: the main scene replaces the shop.
    void BackShop();

    /// Moves the frame of the tile's kind to `tile`, stores the selection and shows it on the
    /// preview. The tile must be owned (ShopTile::eventSelect checks).
    void select(ShopTile& tile);

    static const platform::OperationTable& operationTable();

private:
    /// Clones one tile per entry of a kind into its container.
    void buildTiles(int typeProduct);
    /// The tile of catalogue index `id` in a kind's container, or nullptr.
    ShopTile* tileAt(int typeProduct, int id) const;

    bool loadFirstShopPlayer = false;   ///< the hider tiles have been built
    bool loadFirstShopGrubble = false;  ///< the seeker tiles have been built
};

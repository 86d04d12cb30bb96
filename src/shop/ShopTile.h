#pragma once
// One shop tile: a skin's icon, its price and buy button, and the selection frame. The shop
// clones the tile template once per catalogue entry and fills the fields; the tile reaches the
// shop through ShopScreen::instance.
//
// A tile whose skin is not owned cannot be selected: pressing it only clicks.

#include "platform/core/Game.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "shop/SkinIcon.h"

class ShopTile : public platform::Behaviour<ShopTile> {
public:
    static constexpr const char* kClassName = "ShopTile";

    int skinKind = 0;                             ///< 0: hider skin; 1: seeker skin
    int skinId = 0;                               ///< catalogue index of the skin
    platform::Ref<platform::Image> iconBackdrop;  ///< the icon's backdrop (the entry's iconSprite)
    platform::Ref<SkinIcon> portrait;             ///< the portrait drawn from the skin's model
    platform::Ref<platform::TextLabel> priceLabel;
    int price = 0;                                        ///< gold
    platform::Ref<platform::SceneObject> buyButton;       ///< hidden once the skin is owned
    platform::Ref<platform::SceneObject> ownedTag;        ///< shown in the buy button's place once owned
    platform::Ref<platform::SceneObject> selectionFrame;  ///< selection frame, on the selected tile only
    bool isOwned = false;                                 ///< the skin is owned

    /// Shows the price, once the shop has filled it in.
    void onStart() override;

    /// The buy button: pays the price when the gold is enough, stores the ownership and selects
    /// the skin. With too little gold nothing at all happens.
    void onBuyPressed();
    /// The buy button while the skin is for sale, the owned tag once it is the player's.
    void showOwnership();
    /// The tile itself: selects the skin if it is owned (the click sounds either way).
    void onTilePressed();

    static const platform::OperationTable& operationTable();
};

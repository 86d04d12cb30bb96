#pragma once
// "SceneShop", the skin shop, and the skin catalogue it sells.

namespace platform {
class Game;
}
class SkinCatalogue;

namespace app {

/// Builds the shop scene into `game`: its camera and light, the two turning preview figures,
/// the tile template and the canvas with the tabs, the tile pages, the gold and the back
/// button. The kept managers (profile, catalogue, sounds) come from the main scene.
void buildShopScene(platform::Game& game);

/// Fills both lists of `shop` with the game's skins, entry 0 of each the free default.
void fillSkinCatalogue(SkinCatalogue& shop);

}  // namespace app

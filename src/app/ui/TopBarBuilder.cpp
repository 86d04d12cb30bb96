/*
 * Places the gold counter at the top right and the level text at the top left. The gold label is
 * shared between the GoldCounter component and the screen table.
 */
#include "app/ui/TopBarBuilder.h"

#include "app/ui/ScreenBuilders.h"
#include "app/ui/UiKit.h"
#include "screens/GoldCounter.h"

namespace app::ui {

using namespace platform;
namespace pal = palette;

void buildTopBar(SceneObject& root, GameScreens& out) {
    SceneObject& gold = element(root, "gold", kTopRight, {-150, -52}, {232, 66});
    picture(fill(gold, "bg"), Sprite::solid(1e6f, pal::kGlass));
    picture(element(gold, "coin", {0, 0.5f}, {36, 0}, {56, 56}), Sprite::ofIcon(Icon::Coin, pal::kGold));
    // Half the width, 70, is added to 76 so that the text starts there, 12 past the coin's right
    // edge at 64.
    out.goldLabel = &label(gold, "txtGold", {0, 0.5f}, {76 + 70, 0}, {140, 60}, "0", {40, pal::kWhite, Align::Left});
    gold.addComponent<GoldCounter>().label = out.goldLabel;
    out.levelLabel =
        &label(root, "txtLevel", kTopLeft, {265, -52}, {280, 60}, "LEVEL 1", {40, pal::kWhite, Align::Left});
}

}  // namespace app::ui

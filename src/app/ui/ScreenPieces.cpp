/*
 * Holds the helpers from which the screen builders compose their common parts. Each one creates
 * children under the given parent and sizes its inner pieces from the measurements passed in, so a
 * caller sets the scale with one size or height.
 */
#include "app/ui/ScreenPieces.h"

#include "app/ui/FocusOnShow.h"

namespace app::ui {

using namespace platform;
namespace pal = palette;

SceneObject& screenRoot(SceneObject& canvas, const std::string& name) {
    SceneObject& root = fill(canvas, name);
    root.setActive(false);
    return root;
}

void focusOnShow(SceneObject& root, Button* button) { root.addComponent<FocusOnShow>().target = button; }

void dimBackdrop(SceneObject& parent, float alpha) {
    SceneObject& backdrop = fill(parent, "backdrop");
    backdrop.getComponent<UiRect>()->fullScreen = true;
    backdrop.addComponent<Image>().sprite = Sprite::solid(0, withAlpha(pal::kDim, alpha));
}

SceneObject& titleBanner(SceneObject& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
                         Color colour) {
    SceneObject& banner = element(parent, name, kCentre, pos, size);
    // The tails come before the band so that it covers their inner ends. For a 640 by 110 banner
    // they are centred at x = -300.8 and 300.8 and 99 wide, so each sticks out about 30 past the
    // band.
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& tail =
            element(banner, "tail", kCentre, {side * size.x * 0.47f, -size.y * 0.18f}, {size.y * 0.9f, size.y * 0.7f});
        picture(tail, Sprite::solid(size.y * 0.2f, shade(colour, 0.72f)));
    }
    SceneObject& band = card(banner, "band", kCentre, {0, 0}, size, colour, size.y * 0.3f);
    label(band, "title", kCentre, {0, 2}, size, text, {size.y * 0.58f});
    return banner;
}

TextLabel& coinAmount(SceneObject& parent, const std::string& name, Vec2 pos, float height, TextStyle style) {
    SceneObject& row = element(parent, name, kCentre, pos, {height * 3.4f, height});
    picture(element(row, "coin", {0, 0.5f}, {height * 0.5f, 0}, {height, height}),
            Sprite::ofIcon(Icon::Coin, pal::kGold));
    // The style is a copy, so forcing left alignment here leaves the caller's own untouched.
    style.align = Align::Left;
    // Positions are centres, so half the label's width (1.1 * height) is added to start the text
    // at 1.25 * height. At height 48 the coin ends at 48 and the number starts at 60.
    return label(row, "amount", {0, 0.5f}, {height * 1.25f + height * 1.1f, 0}, {height * 2.2f, height}, "0", style);
}

}  // namespace app::ui

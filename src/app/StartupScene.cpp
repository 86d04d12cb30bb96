/*
 * Fills a scene with a sky-blue camera backdrop, a canvas and, under it, a title, a framed bar and
 * a hint line. Parents are made before their children, because each child is created with its
 * parent's address. The last object gets the loading component, which is handed the bar's fill
 * image and so depends on that image staying alive.
 */
#include "app/StartupScene.h"

#include "levels/StartupLoadingBar.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace app {

using namespace platform;

void buildStartupScene(Game& game) {
    SceneObject& camera = game.createObject("Main Camera");
    camera.addComponent<Camera>().backgroundColor = {0.47f, 0.72f, 0.98f, 1};

    SceneObject& canvas = game.createObject("Canvas");
    canvas.addComponent<Canvas>();

    SceneObject& title = game.createObject("Title", &canvas);
    title.addComponent<UiRect>().place({0.5f, 0.5f}, {0, 90}, {900, 160});
    auto& name = title.addComponent<TextLabel>();
    name.text = "Grubble";
    name.fontSize = 120;
    name.bold = true;
    name.color = {1, 1, 1, 1};
    name.outlineWidth = 6;
    name.outlineColor = {0.16f, 0.25f, 0.6f, 1};

    SceneObject& frame = game.createObject("BarFrame", &canvas);
    frame.addComponent<UiRect>().place({0.5f, 0.5f}, {0, -80}, {640, 44});
    frame.addComponent<Image>().sprite = Sprite::solid(22, {0.16f, 0.25f, 0.6f, 0.85f});

    // An inset of 6 on each side leaves 44 - 12 = 32 of the frame's height; the sprite's 16 is
    // half of that, as the frame's 22 is half of 44.
    SceneObject& bar = game.createObject("Bar", &frame);
    bar.addComponent<UiRect>().stretch(6);
    auto& fill = bar.addComponent<Image>();
    fill.sprite = Sprite::solid(16, {1.0f, 0.82f, 0.25f, 1});
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.setFillAmount(0);

    SceneObject& hint = game.createObject("Hint", &canvas);
    hint.addComponent<UiRect>().place({0.5f, 0.5f}, {0, -140}, {900, 50});
    auto& text = hint.addComponent<TextLabel>();
    text.text = "Hide from Grubble, or be Grubble";
    text.fontSize = 30;
    text.color = {1, 1, 1, 0.95f};
    text.shadowOffset = {0, -2};

    auto& loading = game.createObject("Loading").addComponent<StartupLoadingBar>();
    loading.barImage = &fill;
}

}  // namespace app

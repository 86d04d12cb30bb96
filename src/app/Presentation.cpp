#include "app/Presentation.h"

#include "platform/core/Game.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/sdk/SdkOverlays.h"
#include "platform/ui/UiSystem.h"

namespace app {

namespace {
// The UI paints first; the ad and purchase overlays cover it.
constexpr int kUiOverlay = 0;
constexpr int kSdkOverlay = 1000;
}  // namespace

void connectPresentation(platform::Game& game) {
    using namespace platform;
    Display& display = game.slot<Display>();
    Input& input = game.slot<Input>();
    UiSystem& ui = game.slot<UiSystem>();

    auto followWindow = [&display, &input, &ui] {
        ui.setScreenSize(display.size());
        input.setPointerScale(display.pointerScale());
    };
    followWindow();
    // Cheap enough to do every frame, and never misses a resize, a move to another
    // screen or a fullscreen switch.
    game.addHook(Phase::Input, followWindow);

    display.addEventListener([&game, &display, &input](const SDL_Event& e) {
        if (sdkOverlayShowing(game)) {
            if (const auto press = display.pointerPress(e)) sdkPointerDown(game, display.toOverlay(*press), display.size());
            return;  // the game sees nothing while an ad or the purchase dialog is up
        }
        input.handleEvent(e);
    });
    ui.setFontSource([&display](bool bold, float px) {
        return display.font(bold ? FontStyle::Bold : FontStyle::Regular, px);
    });
    display.addOverlay(kUiOverlay, [&ui](ImDrawList& list) { ui.paint(list); });
    display.addOverlay(kSdkOverlay, [&game, &display](ImDrawList& list) {
        paintSdkOverlays(game, list, display.size());
    });
    input.enableGamepads();
}

}  // namespace app

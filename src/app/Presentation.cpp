#include "app/Presentation.h"

#include "app/OverlayPresses.h"

#include "platform/core/Game.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/sdk/SdkOverlays.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/ui/UiSystem.h"
#include "screens/SettingsPopup.h"

namespace app {

namespace {
// The UI paints first; the ad and purchase overlays cover it.
constexpr int kUiOverlay = 0;
constexpr int kSdkOverlay = 1000;

void connectWindowState(platform::Game& game, platform::Display& display) {
    display.focusLost.add([&game] {
        if (SettingsPopup* settings = SettingsPopup::instance(game)) settings->pauseOnFocusLoss();
    });
    display.hidden.add([&game] { game.slot<platform::SocialSdk>().setGameVisible(false); });
    display.shown.add([&game] { game.slot<platform::SocialSdk>().setGameVisible(true); });
}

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

    // While an ad or the purchase dialog is up the input itself turns presses into overlay
    // presses (OverlayPresses tells it when), the same for the window as for bots and replays.
    game.slot<OverlayPresses>();
    display.addEventListener([&input](const SDL_Event& e) { input.handleEvent(e); });
    connectWindowState(game, display);
    ui.setFontSource(
        [&display](bool bold, float px) { return display.font(bold ? FontStyle::Bold : FontStyle::Regular, px); });
    ui.setOutlineSource([&display](const ImFont* fill) {
        OutlineFace twin;
        twin.font = display.outlineFont(fill, twin.radius);
        return twin;
    });
    display.addOverlay(kUiOverlay, [&ui](ImDrawList& list) { ui.paint(list); });
    display.addOverlay(kSdkOverlay,
                       [&game, &display](ImDrawList& list) { paintSdkOverlays(game, list, display.size()); });
    if (display.windowed()) input.enableGamepads();
}

}  // namespace app

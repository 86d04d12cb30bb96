#include "app/Presentation.h"

#include "app/OverlayPresses.h"

#include "platform/core/Game.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/sdk/SdkOverlays.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/ui/UiSystem.h"
#include "screens/SettingManager.h"

namespace app {

namespace {
// The UI paints first; the ad and purchase overlays cover it.
constexpr int kUiOverlay = 0;
constexpr int kSdkOverlay = 1000;

/// Everything held is let go when an ad or the purchase dialog opens, as on a focus loss: a
/// key held down then would otherwise still walk the player when it closes.
void releaseUnderOverlays(platform::Game& game, platform::Input& input) {
    game.addHook(platform::Phase::Input, [&game, &input, covered = false]() mutable {
        const bool now = platform::sdkOverlayShowing(game);
        if (now && !covered) {
            platform::InputEvent release;
            release.type = platform::InputEvent::Type::FocusLost;
            input.inject(release);
        }
        covered = now;
    });
}

void connectWindowState(platform::Game& game, platform::Display& display) {
    display.focusLost.add([&game] {
        if (SettingManager* settings = SettingManager::instance(game)) settings->PauseOnFocusLoss();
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

    game.slot<OverlayPresses>();
    display.addEventListener([&game, &display, &input](const SDL_Event& e) {
        if (sdkOverlayShowing(game)) {
            // Through the input, so a recording keeps them; the overlays take them at the latch.
            if (const auto press = display.pointerPress(e)) input.injectOverlayPress(display.toOverlay(*press));
            else if (const auto key = Input::pressOf(e)) input.injectOverlayKey(*key);
            // The game sees nothing else while an ad or the purchase dialog is up, but a pad
            // plugged in or out meanwhile still counts.
            if (!Input::isDeviceChange(e)) return;
        }
        input.handleEvent(e);
    });
    releaseUnderOverlays(game, input);
    connectWindowState(game, display);
    ui.setFontSource([&display](bool bold, float px) {
        return display.font(bold ? FontStyle::Bold : FontStyle::Regular, px);
    });
    display.addOverlay(kUiOverlay, [&ui](ImDrawList& list) { ui.paint(list); });
    display.addOverlay(kSdkOverlay, [&game, &display](ImDrawList& list) {
        paintSdkOverlays(game, list, display.size());
    });
    if (display.windowed()) input.enableGamepads();
}

}  // namespace app

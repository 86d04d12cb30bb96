#include "app/OverlayPresses.h"

#include "platform/core/Game.h"
#include "platform/sdk/SdkOverlays.h"

namespace app {

OverlayPresses::OverlayPresses(platform::Game& game) : game_(game), input_(game.slot<platform::Input>()) {
    input_.addListener(this);
    input_.setCover([&game] { return platform::sdkOverlayShowing(game); });
}

OverlayPresses::~OverlayPresses() {
    input_.setCover({});
    input_.removeListener(this);
}

void OverlayPresses::onInputEvent(const platform::InputEvent& event) {
    using T = platform::InputEvent::Type;
    if (event.type == T::OverlayPress) {
        // The screen the press was made on is the input's: the window keeps it up to date.
        platform::sdkPointerDown(game_, event.position, input_.screenSize());
    } else if (event.type == T::OverlayKey) {
        platform::InputEvent press = event;
        press.type = event.key != platform::Key::Unknown ? T::KeyDown : T::PadButtonDown;
        platform::sdkKeyDown(game_, press);
    }
}

}  // namespace app

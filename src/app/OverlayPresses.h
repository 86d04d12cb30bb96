#pragma once
// Presses and key presses on the SDK overlays (a full-screen ad, the purchase dialog) travel
// through the input like every other press, so recordings keep them; this listener hands them to the
// overlays at the latch. It also tells the input when the overlays cover the game, so that the
// window, the bots and replays alike reach the game only through them then. One per game, made
// with the scenes (registerScenes) so that every game has it: game.slot<OverlayPresses>().

#include "platform/input/Input.h"

namespace app {

class OverlayPresses : public platform::InputListener {
public:
    explicit OverlayPresses(platform::Game& game);
    ~OverlayPresses() override;
    OverlayPresses(const OverlayPresses&) = delete;
    OverlayPresses& operator=(const OverlayPresses&) = delete;

    void onInputEvent(const platform::InputEvent& event) override;

private:
    platform::Game& game_;
    platform::Input& input_;
};

}  // namespace app

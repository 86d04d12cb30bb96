#pragma once
// Records what a game's input latches, frame by frame: window events of a person at the
// keyboard, mouse, touch screen or gamepad, and everything injected (bots, tests) alike,
// since both reach the game only through the latch. Events synthesised at the latch (the
// releases after a focus loss) are recorded as the game saw them.

#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputFrame.h"

namespace platform {

class Game;

class InputRecorder : public InputListener {
public:
    /// Starts recording at the next latch of `game`'s input.
    explicit InputRecorder(Game& game);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Every frame latched so far, oldest first.
    const std::vector<InputFrame>& frames() const { return frames_; }

    void onInputEvent(const InputEvent& event) override;
    void onInputLatched() override;

private:
    Game& game_;
    Input& input_;
    std::vector<InputEvent> pending_;
    std::vector<InputFrame> frames_;
    std::optional<Vec2> lastScreen_;
};

}  // namespace platform

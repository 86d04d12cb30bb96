#include "platform/input/InputRecorder.h"

#include "platform/core/Game.h"

namespace platform {

InputRecorder::InputRecorder(Game& game) : game_(game), input_(game.slot<Input>()) { input_.addListener(this); }

InputRecorder::~InputRecorder() { input_.removeListener(this); }

void InputRecorder::onInputEvent(const InputEvent& event) { pending_.push_back(event); }

void InputRecorder::onInputLatched() {
    InputFrame frame;
    // The latch runs in the frame it belongs to, after the frame's time was advanced.
    frame.dt = game_.time().unscaledDeltaTime;
    if (!lastScreen_ || *lastScreen_ != input_.screenSize()) frame.screen = lastScreen_ = input_.screenSize();
    frame.events.swap(pending_);
    frames_.push_back(std::move(frame));
}

}  // namespace platform

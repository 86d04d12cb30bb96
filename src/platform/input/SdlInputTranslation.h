#pragma once
// SDL's input in the game's vocabulary: physical keys from scancodes, mouse and pad buttons,
// pad axes. Input::handleEvent, defined beside these, turns each SDL event into the game's
// input events with them.

#include <SDL.h>

#include "platform/input/InputEvent.h"

namespace platform::detail {

/// The key at a scancode's place on the keyboard; Unknown for keys the game has no name for.
Key keyOf(SDL_Scancode sc);
/// False for buttons the game has no name for.
bool mouseButtonOf(Uint8 button, MouseButton& out);
bool padButtonOf(Uint8 button, PadButton& out);
bool padAxisOf(Uint8 axis, PadAxis& out);
/// An SDL axis value as the game reads it: sticks in [-1, 1] with y up, triggers in [0, 1].
float padAxisValue(PadAxis axis, Sint16 value);

}  // namespace platform::detail

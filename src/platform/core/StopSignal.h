#pragma once
// SIGTERM and SIGINT ask the game to stop, as closing its window does: the handler only
// notes the signal, and the frame loop, which polls stopSignal() between frames, finishes
// the frame, keeps the store, prints what it has so far and exits with 128 + the signal.
// A second signal of the same kind, while the game is still stopping, ends it at once.

namespace platform {

/// Installs the handlers; call once, before anything else (a window system) installs its own.
void catchStopSignals();
/// The signal that asked the game to stop (SIGTERM or SIGINT), 0 while none has.
int stopSignal();

}  // namespace platform

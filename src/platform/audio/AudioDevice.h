#pragma once
// Opening the SDL2_mixer device, which can take a tenth of a second or more: the sound servers
// are asked in turn, and a driver that fails waits for its device watcher to stop. A windowed
// launch starts it on a thread as soon as the window is open, so the start-up to the lobby
// does not wait for it; the game's AudioSystem takes that device, or opens one itself. Private
// to the audio module.

#include <string>

namespace platform::detail {

class AudioDevice {
public:
    static constexpr int kRate = 44100;

    /// Starts opening the device on a thread, once per process until open() takes it.
    static void openAhead();
    /// The device opened ahead, waited for, or else opened now: an empty string when it is
    /// open, else why not (and SDL's audio is shut again).
    static std::string open();
    /// Closes the device open() opened.
    static void close();
};

}  // namespace platform::detail

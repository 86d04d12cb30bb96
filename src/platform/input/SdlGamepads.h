#pragma once
// SDL's game controller devices, as Input keeps them: support started and stopped, controllers
// closed and rumbled. Controllers are opened where SDL reports them (SdlInputTranslation.cpp).

namespace platform {
class Log;
}

namespace platform::detail {

/// Starts SDL's game controller support; false with a warning when it cannot.
bool startSdlGamepads(Log& log);
void stopSdlGamepads();
/// `device`: an opened SDL_GameController.
void closeSdlGamepad(void* device);
/// Strengths in [0, 1] (clamped), `ms` milliseconds (0 stops); false when the pad cannot rumble.
bool rumbleSdlGamepad(void* device, float low, float high, int ms);

}  // namespace platform::detail

/*
 * Puts SDL's game controller calls behind plain functions that take the device as an untyped
 * pointer, so callers can keep one without knowing SDL's types.
 */
#include "platform/input/SdlGamepads.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace platform::detail {

bool startSdlGamepads(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log.warn("input: gamepads unavailable ({}); keyboard, mouse and touch still work", SDL_GetError());
        return false;
    }
    return true;
}

void stopSdlGamepads() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

void closeSdlGamepad(void* device) { SDL_GameControllerClose(static_cast<SDL_GameController*>(device)); }

bool rumbleSdlGamepad(void* device, float low, float high, int ms) {
    // Clamping first keeps the product within what Uint16 can hold; 0.5 becomes 32767 and 1.7
    // becomes 65535.
    const auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    return SDL_GameControllerRumble(static_cast<SDL_GameController*>(device), strength(low), strength(high),
                                    static_cast<Uint32>(std::max(0, ms))) == 0;
}

}  // namespace platform::detail

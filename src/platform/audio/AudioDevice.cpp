#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <future>
#include <mutex>

namespace platform::detail {

namespace {

std::mutex aheadMutex;
std::future<std::string> ahead;  // the device being opened on a thread, until open() takes it

std::string openNow() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    // No format changes allowed: SDL converts to the hardware, and our chunks stay 44.1 kHz stereo.
    if (Mix_OpenAudioDevice(AudioDevice::kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return why.empty() ? "no device" : why;
    }
    return {};
}

}  // namespace

void AudioDevice::openAhead() {
    const std::lock_guard lock(aheadMutex);
    if (!ahead.valid()) ahead = std::async(std::launch::async, openNow);
}

std::string AudioDevice::open() {
    std::future<std::string> opening;
    {
        const std::lock_guard lock(aheadMutex);
        opening = std::move(ahead);
    }
    return opening.valid() ? opening.get() : openNow();
}

void AudioDevice::close() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform::detail

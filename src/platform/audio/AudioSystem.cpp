/*
 * Plays clips on SDL_mixer channels, or on a null device that only hands out voice numbers.
 * start() takes a clip's converted chunk from the cache, puts it on a free channel and records the
 * voice in playing_ and as that channel's owner. Later calls look the voice up and touch the
 * channel only if the voice still owns it, since a finished sound's channel can go to another
 * voice. Entries join playing_ only with a real channel, so their mixChannel is a valid index into
 * channelOwner_.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Game.h"

namespace platform {

namespace {
constexpr int kRate = detail::AudioDevice::kRate;
constexpr int kChannels = 32;
}  // namespace

AudioSystem::AudioSystem(Game& game) : game_(game) {
    if (game_.headless()) {
        game_.log().info("audio: headless, sounds go to the null device");
        return;
    }
    if (const std::string why = detail::AudioDevice::open(); !why.empty()) {
        game_.log().info("audio: no audio device ({}), sounds go to the null device", why);
        return;
    }
    Mix_AllocateChannels(kChannels);
    // One owner slot for each mixer channel; 0 means no voice owns it.
    channelOwner_.assign(kChannels, 0);
    open_ = true;
}

void AudioSystem::openDeviceAhead() { detail::AudioDevice::openAhead(); }

AudioSystem::~AudioSystem() {
    if (!open_) return;
    // Channels halt before their chunks are freed, and the chunks go before the device closes.
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_)
        if (c.chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(c.chunk));
    detail::AudioDevice::close();
}

void* AudioSystem::chunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    // The cache is keyed by address, which a later clip can reuse, so a hit counts only if the
    // stored weak pointer still leads to this very clip.
    if (it != chunks_.end() && it->second.clip.lock() == clip) return it->second.chunk;
    if (it != chunks_.end()) {
        // A new clip at the address of one that is gone.
        for (auto& p : playing_)
            if (p.mixChannel >= 0 && Mix_GetChunk(p.mixChannel) == it->second.chunk) Mix_HaltChannel(p.mixChannel);
        Mix_FreeChunk(static_cast<Mix_Chunk*>(it->second.chunk));
        // This also frees the PCM buffer the chunk pointed at, so no channel may be playing it by
        // now.
        chunks_.erase(it);
    }
    Cached c;
    c.clip = clip;
    // Resampled by nearest sample when a clip was made at another rate; ours are all 44.1 kHz.
    const auto& src = clip->samples();
    const double ratio = static_cast<double>(clip->sampleRate()) / kRate;
    // A clip at 22050 Hz has a ratio of 0.5: 100 samples become 200 frames, and frame 3 reads
    // sample 1.
    const auto frames = static_cast<std::size_t>(static_cast<double>(src.size()) / std::max(1e-9, ratio));
    c.pcm.resize(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t j = std::min(src.size() - 1, static_cast<std::size_t>(static_cast<double>(i) * ratio));
        const auto s = static_cast<std::int16_t>(std::lround(std::clamp(src[j], -1.0f, 1.0f) * 32767.0f));
        // The mono sample goes to both left and right of the interleaved stereo frame.
        c.pcm[2 * i] = c.pcm[2 * i + 1] = s;
    }
    // The mixer does not copy this buffer, so pcm must live as long as the chunk.
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()),
                                static_cast<Uint32>(c.pcm.size() * sizeof(std::int16_t)));
    void* chunk = c.chunk;
    chunks_[clip.get()] = std::move(c);  // the vector's buffer moves with it, the chunk still points at it
    return chunk;
}

// The pointer leads into playing_ and lasts only until that vector changes; null is for a voice
// stopped, forgotten or never given a channel.
AudioSystem::Playing* AudioSystem::find(Voice voice) {
    for (auto& p : playing_)
        if (p.voice == voice) return &p;
    return nullptr;
}

void AudioSystem::applyVolume(const Playing& p) const {
    if (p.mixChannel < 0) return;
    // A voice at 0.5 on a channel at 0.5 gives 0.25, which is 32 of the mixer's 128.
    const float v = std::clamp(p.volume, 0.0f, 1.0f) * volume(p.channel);
    Mix_Volume(p.mixChannel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

AudioSystem::Voice AudioSystem::start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume,
                                      AudioChannel channel) {
    // Only a mixer that plays the clip reads its samples: a headless game never makes them.
    if (!clip || clip->frames() == 0) return 0;
    const Voice voice = next_++;
    // Voices that ended by themselves are forgotten here, so the list stays short.
    std::erase_if(playing_, [this](const Playing& p) {
        // Mix_Playing also counts paused channels as playing, so paused voices are kept.
        return p.mixChannel < 0 || channelOwner_[static_cast<std::size_t>(p.mixChannel)] != p.voice ||
               !Mix_Playing(p.mixChannel);
    });
    // Without a device the caller still gets a voice, but nothing enters playing_, so later calls
    // with it do nothing.
    if (!open_) return voice;
    auto* chunk = static_cast<Mix_Chunk*>(chunkFor(clip));
    if (!chunk) return voice;
    const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0) return voice;  // every channel busy: this one is not heard
    channelOwner_[static_cast<std::size_t>(ch)] = voice;
    playing_.push_back({voice, ch, channel, volume});
    applyVolume(playing_.back());
    return voice;
}

void AudioSystem::stop(Voice voice) {
    Playing* p = find(voice);
    if (!p) return;
    if (channelOwner_[static_cast<std::size_t>(p->mixChannel)] == voice) {
        Mix_HaltChannel(p->mixChannel);
        channelOwner_[static_cast<std::size_t>(p->mixChannel)] = 0;
    }
    // Done last, because erasing invalidates p.
    std::erase_if(playing_, [voice](const Playing& q) { return q.voice == voice; });
}

void AudioSystem::pause(Voice voice) {
    if (Playing* p = find(voice); p && channelOwner_[static_cast<std::size_t>(p->mixChannel)] == voice)
        Mix_Pause(p->mixChannel);
}

void AudioSystem::resume(Voice voice) {
    if (Playing* p = find(voice); p && channelOwner_[static_cast<std::size_t>(p->mixChannel)] == voice)
        Mix_Resume(p->mixChannel);
}

void AudioSystem::setVoiceVolume(Voice voice, float volume) {
    if (Playing* p = find(voice)) {
        p->volume = volume;
        if (channelOwner_[static_cast<std::size_t>(p->mixChannel)] == voice) applyVolume(*p);
    }
}

void AudioSystem::setVolume(AudioChannel channel, float volume) {
    (channel == AudioChannel::Music ? music_ : effects_) = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // Voices started later pick the new volume up in start(), so only those already playing need
    // it here.
    for (const auto& p : playing_)
        if (p.channel == channel && channelOwner_[static_cast<std::size_t>(p.mixChannel)] == p.voice) applyVolume(p);
}

}  // namespace platform

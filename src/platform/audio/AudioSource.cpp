/*
 * Plays a clip through the AudioSystem while keeping its own clock. Position and isPlaying() come
 * from the game's unscaled time, so they hold even when no channel sounds. play() and resume() set
 * startedAt_, pause() freezes the position in pausedAt_, and stop() drops the voice.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/core/Game.h"

namespace platform {

AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other), clip(other.clip), loop(other.loop), channel(other.channel), playOnStart(other.playOnStart),
      volume_(other.volume_) {}

void AudioSource::setVolume(float volume) {
    // NaN is caught first because clamp would let it through.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (voice_) game().slot<AudioSystem>().setVoiceVolume(voice_, volume_);
}

double AudioSource::elapsed() const {
    if (state_ == State::Paused) return pausedAt_;
    if (state_ == State::Stopped) return 0;
    return game().time().unscaledTime - startedAt_;
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    // Comes before the clip check, so play() without a clip still ends the old sound.
    stop();
    if (!clip || clip->length() <= 0) return;
    voice_ = game().slot<AudioSystem>().start(clip, loop, volume_, channel);
    state_ = State::Playing;
    startedAt_ = game().time().unscaledTime;
}

void AudioSource::pause() {
    if (!isPlaying()) return;
    pausedAt_ = elapsed();
    state_ = State::Paused;
    game().slot<AudioSystem>().pause(voice_);
}

void AudioSource::resume() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    // Moves the start so the pause does not count: held at 2 s and resumed at 10 s gives 8, so at
    // 11 s the position is 3 s.
    startedAt_ = game().time().unscaledTime - pausedAt_;
    game().slot<AudioSystem>().resume(voice_);
}

void AudioSource::stop() {
    if (voice_) game().slot<AudioSystem>().stop(voice_);
    voice_ = 0;
    state_ = State::Stopped;
}

bool AudioSource::isPlaying() const {
    if (state_ != State::Playing || !clip) return false;
    // A one-shot that ran out keeps the state Playing until stop(), so the clock decides here.
    return loop || elapsed() < static_cast<double>(clip->length());
}

float AudioSource::time() const {
    if (!clip || state_ == State::Stopped) return 0;
    const double len = clip->length();
    const double e = elapsed();
    if (loop && len > 0) return static_cast<float>(std::fmod(e, len));
    return static_cast<float>(std::min(e, len));
}

void AudioSource::onStart() {
    if (playOnStart) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace platform

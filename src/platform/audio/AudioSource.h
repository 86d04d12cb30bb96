#pragma once
// A sound player on a scene object: a clip, played from the start, paused, resumed, stopped.
// isPlaying() follows the clip's length on the game's unscaled time (sound does not stop when
// the time scale is 0), on a real device and on the null device alike: a one-shot clip of
// 0.5 s reads as playing for 0.5 s after play(), a looping one until stop(). Hiding or
// destroying the object stops it.

#include <memory>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"

namespace platform {

class AudioClip;

class AudioSource : public Behaviour<AudioSource> {
public:
    static constexpr const char* kClassName = "AudioSource";

    AudioSource() = default;
    /// A copy takes the settings, not the playback.
    AudioSource(const AudioSource& other);

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    AudioChannel channel = AudioChannel::Effects;
    bool playOnStart = false;

    float volume() const { return volume_; }
    /// [0, 1]; applies at once to what is playing.
    void setVolume(float volume);

    /// Plays the clip from its beginning (restarting it if it was playing or paused).
    void play();
    /// Holds the position; resume() continues from it. Nothing when not playing.
    void pause();
    void resume();
    void stop();
    bool isPlaying() const;
    bool isPaused() const { return state_ == State::Paused; }
    /// Playback position within the clip [s].
    float time() const;

    void onStart() override;
    void onDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    double elapsed() const;

    float volume_ = 1;
    State state_ = State::Stopped;
    double startedAt_ = 0;  // unscaled game time at which position 0 played [s]
    double pausedAt_ = 0;   // position held while paused [s]
    AudioSystem::Voice voice_ = 0;
};

}  // namespace platform

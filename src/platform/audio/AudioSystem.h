#pragma once
// The game's audio output: game.slot<AudioSystem>(). Opens an SDL2_mixer device when the game
// has a window; when headless, or when no device opens, a null device takes over (one log
// line) and every voice is silent. Sources time their own playback from the clip length and
// the game's unscaled time on either device, so what game logic sees does not depend on it.
//
// Two channels with their own volumes: music and sound effects.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace platform {

class AudioClip;
class Game;

enum class AudioChannel { Effects, Music };

class AudioSystem {
public:
    using Voice = std::uint64_t;  ///< 0 is no voice

    explicit AudioSystem(Game& game);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Starts opening the device on a thread for the next AudioSystem of the process, which
    /// would otherwise wait for it (a windowed launch calls this once its window is open).
    static void openDeviceAhead();

    /// True when sound reaches a real device.
    bool hasDevice() const { return open_; }

    /// Volume of a channel [0, 1]; applies at once to what is playing.
    void setVolume(AudioChannel channel, float volume);
    float volume(AudioChannel channel) const { return channel == AudioChannel::Music ? music_ : effects_; }

    // ---- voices, for AudioSource ----
    /// Starts `clip` from its beginning; `volume` [0, 1] on top of the channel's.
    Voice start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume, AudioChannel channel);
    void stop(Voice voice);
    void pause(Voice voice);
    void resume(Voice voice);
    void setVoiceVolume(Voice voice, float volume);

private:
    struct Playing {
        Voice voice;
        int mixChannel;
        AudioChannel channel;
        float volume;
    };
    struct Cached {
        std::weak_ptr<const AudioClip> clip;
        std::vector<std::int16_t> pcm;  // interleaved stereo at the device's rate
        void* chunk = nullptr;          // Mix_Chunk*
    };
    void* chunkFor(const std::shared_ptr<const AudioClip>& clip);
    Playing* find(Voice voice);
    void applyVolume(const Playing& p) const;

    Game& game_;
    bool open_ = false;
    float music_ = 1, effects_ = 1;
    Voice next_ = 1;
    std::vector<Playing> playing_;
    std::vector<Voice> channelOwner_;  // by mixer channel
    std::map<const AudioClip*, Cached> chunks_;
};

}  // namespace platform

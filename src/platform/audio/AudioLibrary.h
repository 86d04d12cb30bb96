#pragma once
// Every sound of the game, synthesised once per process and handed to each game that asks:
// game.slot<AudioLibrary>(). All clips are mono at 44.1 kHz; music and footsteps loop cleanly.

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

class AudioLibrary {
public:
    AudioLibrary();

    std::shared_ptr<const AudioClip> click;     ///< button press
    std::shared_ptr<const AudioClip> tick;      ///< clock tick of the countdowns
    std::shared_ptr<const AudioClip> bubble;    ///< a hider caught in a cage
    std::shared_ptr<const AudioClip> rescue;    ///< a caged hider freed: a chime
    std::shared_ptr<const AudioClip> win;       ///< win jingle
    std::shared_ptr<const AudioClip> lose;      ///< lose jingle
    std::shared_ptr<const AudioClip> music;     ///< the cheerful loop, four bars
    std::shared_ptr<const AudioClip> footstep;  ///< two steps, looped while running
    std::shared_ptr<const AudioClip> bite;      ///< the seeker's bite
    std::shared_ptr<const AudioClip> coin;      ///< gold picked up

    /// Every clip above, in that order.
    std::vector<std::shared_ptr<const AudioClip>> all() const;

    static constexpr int kSampleRate = 44100;
};

}  // namespace platform

#pragma once
// The game's shared sounds: the click, the clock tick, the music and the result jingles on
// sources of their own, and the capture and rescue clips that hiders play on theirs. It lives
// across scene loads so the shop and the main scene share the same sources.
//
// Every effect plays only while the sound setting is on (settingSound 0) at the moment of
// playing; music follows settingMusic and is started or paused by the settings popup.

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Game.h"

class Sounds : public platform::Behaviour<Sounds> {
public:
    static constexpr const char* kClassName = "Sounds";
    static Sounds* instance(platform::Game& game);

    platform::Ref<platform::AudioSource> jingleSource;       ///< plays the win and lose jingles
    platform::Ref<platform::AudioSource> clickSource;        ///< button click
    platform::Ref<platform::AudioSource> tickSource;         ///< clock tick of the countdowns
    platform::Ref<platform::AudioSource> musicSource;        ///< the music
    std::shared_ptr<const platform::AudioClip> captureClip;  ///< capture
    std::shared_ptr<const platform::AudioClip> rescueClip;   ///< rescue
    std::shared_ptr<const platform::AudioClip> winJingle;
    std::shared_ptr<const platform::AudioClip> loseJingle;

    void onCreate() override;

    /// The win or the lose jingle from its start on audioGame, when sounds are on.
    void playResultJingle(bool isWin);

    /// True when sound effects may play now.
    static bool soundEffectsOn(platform::Game& game);
    /// Plays `source` from its start when sounds are on (the game's one sound rule).
    static void playEffect(platform::Game& game, platform::AudioSource* source);
    /// Gives `source` the clip and plays it, when sounds are on.
    static void playEffect(platform::Game& game, platform::AudioSource* source,
                           std::shared_ptr<const platform::AudioClip> clip);
    /// The click of a button, when sounds are on.
    static void playClick(platform::Game& game);
};

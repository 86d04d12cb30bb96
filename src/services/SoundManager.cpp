/*
 * Plays the shared sounds, reading the saved sound setting right before each effect. onCreate
 * registers the component and keeps its object across scene loads; PlayClick looks that instance
 * up and does nothing when there is none.
 */
#include "services/SoundManager.h"

#include "core/InfoPlayer.h"
#include "platform/core/Instance.h"

SoundManager* SoundManager::instance(platform::Game& game) { return platform::instanceOf<SoundManager>(game); }

void SoundManager::onCreate() {
    // The one made last takes over, as the shop scene and the main scene expect.
    platform::setInstance(game(), this);
    object().keepAcrossLoads();
}

void SoundManager::PlaySoundWinLose(bool isWin) {
    if (!soundOn(game()) || !audioGame) return;
    audioGame->clip = isWin ? audioWin : audioLose;
    audioGame->play();
}

// The setting is stored inverted: 0 means on, any other value off.
bool SoundManager::soundOn(platform::Game& game) { return InfoPlayer::profile(game).settingSound == 0; }

void SoundManager::playEffect(platform::Game& game, platform::AudioSource* source) {
    if (source && soundOn(game)) source->play();
}

void SoundManager::playEffect(platform::Game& game, platform::AudioSource* source,
                              std::shared_ptr<const platform::AudioClip> clip) {
    // Leaves before the clip is assigned, so a silenced source keeps the clip it had.
    if (!source || !soundOn(game)) return;
    source->clip = std::move(clip);
    source->play();
}

void SoundManager::PlayClick(platform::Game& game) {
    if (SoundManager* sm = instance(game)) playEffect(game, sm->audioClick.get());
}

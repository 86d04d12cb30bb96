#include "services/Sounds.h"

#include "profile/PlayerProfile.h"
#include "platform/core/Instance.h"

Sounds* Sounds::instance(platform::Game& game) { return platform::instanceOf<Sounds>(game); }

void Sounds::onCreate() {
    // The one made last takes over, as the shop scene and the main scene expect.
    platform::setInstance(game(), this);
    object().keepAcrossLoads();
}

void Sounds::PlaySoundWinLose(bool isWin) {
    if (!soundOn(game()) || !audioGame) return;
    audioGame->clip = isWin ? audioWin : audioLose;
    audioGame->play();
}

bool Sounds::soundOn(platform::Game& game) { return PlayerProfile::profile(game).settingSound == 0; }

void Sounds::playEffect(platform::Game& game, platform::AudioSource* source) {
    if (source && soundOn(game)) source->play();
}

void Sounds::playEffect(platform::Game& game, platform::AudioSource* source,
                              std::shared_ptr<const platform::AudioClip> clip) {
    if (!source || !soundOn(game)) return;
    source->clip = std::move(clip);
    source->play();
}

void Sounds::PlayClick(platform::Game& game) {
    if (Sounds* sm = instance(game)) playEffect(game, sm->audioClick.get());
}

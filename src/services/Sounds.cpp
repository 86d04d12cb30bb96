/*
 * Plays effects only after checking the saved sound setting and that a source exists. The static
 * methods work on a source the caller passes in, while playClick needs the registered instance and
 * stays silent without one.
 */
#include "services/Sounds.h"

#include "platform/core/Instance.h"
#include "profile/PlayerProfile.h"

Sounds* Sounds::instance(platform::Game& game) { return platform::instanceOf<Sounds>(game); }

void Sounds::onCreate() {
    // The one made last takes over, as the shop scene and the main scene expect.
    platform::setInstance(game(), this);
    object().keepAcrossLoads();
}

void Sounds::playResultJingle(bool isWin) {
    if (!soundEffectsOn(game()) || !jingleSource) return;
    jingleSource->clip = isWin ? winJingle : loseJingle;
    jingleSource->play();
}

// Despite counting as a number, soundOff works as a flag: 0 lets effects play.
bool Sounds::soundEffectsOn(platform::Game& game) { return PlayerProfile::profile(game).soundOff == 0; }

void Sounds::playEffect(platform::Game& game, platform::AudioSource* source) {
    if (source && soundEffectsOn(game)) source->play();
}

void Sounds::playEffect(platform::Game& game, platform::AudioSource* source,
                        std::shared_ptr<const platform::AudioClip> clip) {
    // Tested before the assignment, so with sounds off the source's clip stays unchanged.
    if (!source || !soundEffectsOn(game)) return;
    source->clip = std::move(clip);
    source->play();
}

void Sounds::playClick(platform::Game& game) {
    if (Sounds* sm = instance(game)) playEffect(game, sm->clickSource.get());
}

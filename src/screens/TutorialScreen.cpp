#include "screens/TutorialScreen.h"

#include "core/MatchManager.h"
#include "profile/PlayerProfile.h"

const platform::OperationTable& TutorialScreen::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<TutorialScreen>({
        {"EventOK", &TutorialScreen::EventOK},
    });
    return table;
}

void TutorialScreen::onEnable() {
    const MatchManager* gm = MatchManager::instance(game());
    const bool seeker = gm && gm->playerIsGrubble;
    if (seek) seek->setActive(seeker);
    if (hide) hide->setActive(!seeker);
}

void TutorialScreen::EventOK() {
    MatchManager* gm = MatchManager::instance(game());
    PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    if (gm && gm->playerIsGrubble)
        profile.set(&PlayerProfile::Profile::isFirstGrubble, 1);
    else
        profile.set(&PlayerProfile::Profile::isFirstWorker, 1);
    object().setActive(false);
    if (gm) gm->PlayGame();
}
